#include "IniDocument.h"

#include "platform/TextFile.h"
#include "platform/Windows1252.h"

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

} // namespace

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
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (const auto name = sectionName(line)) {
            if (inSection)
                break;
            if (where.sectionLine < 0 && sameName(*name, section)) {
                inSection = true;
                where.sectionLine = i;
                where.lastEntry = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            where.lastEntry = i;
        QStringView k, v;
        if (where.keyLine < 0 && splitEntry(line, k, v) && sameName(k, key))
            where.keyLine = i;
    }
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
        return true;
    }
    if (where.sectionLine >= 0) {
        m_lines.insert(where.lastEntry + 1, entry);
        return true;
    }
    if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + section + u']');
    m_lines.append(entry);
    return true;
}
