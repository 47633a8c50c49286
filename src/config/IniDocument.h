#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// An INI file kept as its lines, so that writing one key changes that one line and leaves every other
// line, comment and the order untouched. Section and key names match without regard to case.
class IniDocument
{
public:
    // Values are read as at most this many characters.
    static constexpr qsizetype kMaxValueLength = 2047;

    IniDocument();
    explicit IniDocument(QStringList lines);
    IniDocument(const IniDocument& other);
    IniDocument& operator=(const IniDocument& other);
    IniDocument(IniDocument&& other) noexcept;
    IniDocument& operator=(IniDocument&& other) noexcept;
    ~IniDocument();

    static IniDocument fromText(QStringView text);
    static std::optional<IniDocument> load(const QString& path, QString* error = nullptr);
    // Writes atomically, readable by the owner only: the file holds the mail password.
    bool save(const QString& path, QString* error = nullptr) const;

    const QStringList& lines() const { return m_lines; }

    // The first such key in the first such section; nullopt when either is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString& fallback) const;
    bool contains(QStringView section, QStringView key) const { return value(section, key).has_value(); }

    // Replaces the value in place; a missing key is added after the last entry of its section, a
    // missing section at the end of the document. A value with a line break is refused (false): it
    // would turn into lines of its own.
    bool setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Location
    {
        qsizetype section = -1;     // which of the sections, counted from the top
        qsizetype sectionLine = -1; // line of "[section]", -1 when the section is missing
        qsizetype keyLine = -1;     // line of the key, -1 when the key is missing
        qsizetype lastEntry = -1;   // last non-empty line of the section
    };
    Location locate(QStringView section, QStringView key) const;

    // Where the sections and, for each section asked for, its keys stand: made on the first question,
    // so that each further one costs no walk through the lines (see the .cpp).
    struct Index;
    Index& index() const;

    QStringList m_lines;
    mutable std::unique_ptr<Index> m_index;
};
