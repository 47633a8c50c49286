#include "IniDocument.h"

#include "platform/TextFile.h"
#include "platform/Windows1252.h"

#include <QHashSeed>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// The section name of a "[Name]" line, or nullopt for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.sliced(1, close - 1).trimmed();
}

bool isComment(QStringView line)
{
    return line.trimmed().startsWith(u';');
}

// Splits "key=value"; lines without "=" and comments are not entries.
bool splitEntry(QStringView line, QStringView& key, QStringView& value)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.first(eq).trimmed();
    value = line.sliced(eq + 1).trimmed();
    return true;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Equal for names that sameName takes as equal: it compares case-folded code points, and so does this.
std::size_t foldedHash(QStringView name)
{
    std::size_t hash = QHashSeed::globalSeed() ^ 14695981039346656037u;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            c = c >= u'A' && c <= u'Z' ? c + 32 : c;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 1099511628211u;
    }
    return hash;
}

// Names by their folded hash, each with where it stands (a line, or a section's place among the sections),
// in a sorted array: a million keys cost 16 bytes each, and the first of equal names comes first.
class NameIndex
{
public:
    void add(std::size_t hash, qsizetype at) { m_entries.push_back({hash, at}); }
    void sort() { std::sort(m_entries.begin(), m_entries.end()); }

    void insert(std::size_t hash, qsizetype at)
    {
        const Entry entry{hash, at};
        m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry), entry);
    }

    // Every place at or after from moves one down: a line was inserted there.
    void shift(qsizetype from)
    {
        for (Entry& e : m_entries)
            e.at += e.at >= from;
    }

    // The first place whose name (as nameAt gives it) is name; -1 when there is none.
    template <typename NameAt> qsizetype first(QStringView name, NameAt nameAt) const
    {
        const std::size_t hash = foldedHash(name);
        auto e = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{hash, -1});
        for (; e != m_entries.end() && e->hash == hash; ++e) {
            if (sameName(nameAt(e->at), name))
                return e->at;
        }
        return -1;
    }

private:
    struct Entry
    {
        std::size_t hash;
        qsizetype at;
        bool operator<(const Entry& other) const { return hash != other.hash ? hash < other.hash : at < other.at; }
    };
    std::vector<Entry> m_entries;
};

// The key of an entry line, or a null view for any other line.
QStringView keyOf(QStringView line)
{
    QStringView key, value;
    return splitEntry(line, key, value) ? key : QStringView();
}

} // namespace

// Every question used to walk the lines from the top, and the program asks some 80 of them at each start:
// a file of a million keys cost 80 million line tests. The index is one walk, and each section's keys
// are gathered once, when the section is first asked for; a write keeps it up to date.
struct IniDocument::Index
{
    struct Keys
    {
        NameIndex lines;
        qsizetype lastEntry = -1;
    };

    std::vector<qsizetype> headers; // the line of every "[...]", in order
    NameIndex sections;             // by name, each as its place in headers
    std::unordered_map<qsizetype, Keys> keys;

    qsizetype sectionEnd(qsizetype section, qsizetype lineCount) const
    {
        return section + 1 < qsizetype(headers.size()) ? headers[std::size_t(section) + 1] : lineCount;
    }
};

IniDocument::IniDocument() = default;
IniDocument::IniDocument(QStringList lines) : m_lines(std::move(lines)) {}
IniDocument::IniDocument(const IniDocument& other) : m_lines(other.m_lines) {}
IniDocument::IniDocument(IniDocument&& other) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&& other) noexcept = default;
IniDocument::~IniDocument() = default;

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    if (this != &other) {
        m_lines = other.m_lines;
        m_index.reset();
    }
    return *this;
}

IniDocument::Index& IniDocument::index() const
{
    if (!m_index) {
        m_index = std::make_unique<Index>();
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (const auto name = sectionName(m_lines[i])) {
                m_index->sections.add(foldedHash(*name), qsizetype(m_index->headers.size()));
                m_index->headers.push_back(i);
            }
        }
        m_index->sections.sort();
    }
    return *m_index;
}

IniDocument IniDocument::fromText(QStringView text)
{
    return IniDocument(TextFile::splitLines(text));
}

std::optional<IniDocument> IniDocument::load(const QString& path, QString* error)
{
    auto lines = TextFile::readLines(path, error);
    if (!lines)
        return std::nullopt;
    return IniDocument(std::move(*lines));
}

bool IniDocument::save(const QString& path, QString* error) const
{
    return TextFile::writeLines(path, m_lines, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

IniDocument::Location IniDocument::locate(QStringView section, QStringView key) const
{
    Index& ix = index();
    const qsizetype ordinal =
        ix.sections.first(section, [&](qsizetype at) { return *sectionName(m_lines[ix.headers[std::size_t(at)]]); });
    if (ordinal < 0)
        return {};
    auto keys = ix.keys.find(ordinal);
    if (keys == ix.keys.end()) {
        Index::Keys gathered;
        const qsizetype header = ix.headers[std::size_t(ordinal)];
        gathered.lastEntry = header;
        for (qsizetype i = header + 1, end = ix.sectionEnd(ordinal, m_lines.size()); i < end; ++i) {
            const QString& line = m_lines[i];
            if (!QStringView(line).trimmed().isEmpty())
                gathered.lastEntry = i;
            if (const QStringView k = keyOf(line); !k.isNull())
                gathered.lines.add(foldedHash(k), i);
        }
        gathered.lines.sort();
        keys = ix.keys.emplace(ordinal, std::move(gathered)).first;
    }
    Location where;
    where.section = ordinal;
    where.sectionLine = ix.headers[std::size_t(ordinal)];
    where.lastEntry = keys->second.lastEntry;
    where.keyLine = keys->second.lines.first(key, [&](qsizetype at) { return keyOf(m_lines[at]); });
    return where;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const Location where = locate(section, key);
    if (where.keyLine < 0)
        return std::nullopt;
    QStringView k, v;
    splitEntry(m_lines[where.keyLine], k, v);
    return v.first(std::min(v.size(), kMaxValueLength)).toString();
}

QString IniDocument::value(QStringView section, QStringView key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        return false;
    const Location where = locate(section, key);
    const QString entry = key + u'=' + value;
    if (where.keyLine >= 0) {
        // Keep the key's spelling as it stands in the file; only the value changes.
        const QString& old = m_lines[where.keyLine];
        m_lines[where.keyLine] = old.first(old.indexOf(u'=') + 1) + value;
        if (sectionName(m_lines[where.keyLine]))
            m_index.reset(); // a key "[a" with a value "]" made a section line
        return true;
    }
    if (where.sectionLine >= 0) {
        const qsizetype at = where.lastEntry + 1;
        m_lines.insert(at, entry);
        if (sectionName(m_lines[at])) {
            m_index.reset(); // the entry reads as a section line
            return true;
        }
        Index& ix = *m_index;
        for (qsizetype& header : ix.headers)
            header += header >= at;
        for (auto& [ordinal, keys] : ix.keys) {
            keys.lines.shift(at);
            keys.lastEntry += keys.lastEntry >= at;
        }
        Index::Keys& keys = ix.keys[where.section];
        if (const QStringView k = keyOf(m_lines[at]); !k.isNull())
            keys.lines.insert(foldedHash(k), at); // an entry of the same name further up still comes first
        keys.lastEntry = at;
        return true;
    }
    if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + section + u']');
    m_lines.append(entry);
    // The new section's keys are gathered when it is first asked for.
    const qsizetype header = m_lines.size() - 2;
    const auto name = sectionName(m_lines[header]);
    if (!name || sectionName(m_lines.constLast())) {
        m_index.reset();
        return true;
    }
    m_index->sections.insert(foldedHash(*name), qsizetype(m_index->headers.size()));
    m_index->headers.push_back(header);
    return true;
}
