#pragma once

#include "AddressRecord.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

#include <cstring>
#include <optional>
#include <type_traits>

// One record per line: the fields joined by the separator, a field that holds the separator enclosed
// in double quotes. There is no escape for a quote, so a field that starts with a quote, or holds both
// a quote and the separator, cannot come back unchanged; every other field does.
namespace RecordLineFormat {

// The fields of one line one after the other, as views into it: for the text, and for the file's
// Windows-1252 bytes, which map one to one onto the characters, so both read a line alike. A line whose
// fields are not all needed at once (one of millions of empty fields) is walked without a string each.
template <typename View> class FieldCursor
{
public:
    using Char = std::conditional_t<std::is_same_v<View, QByteArrayView>, char, QChar>;

    // Without a separator (one that no byte of the file can be) the line is a single field.
    FieldCursor(View line, std::optional<Char> separator) : m_line(line), m_separator(separator) {}

    // The next field, its quotes removed; false after the last one. Every line has at least one field.
    bool next(View& field)
    {
        if (m_pos < 0)
            return false;
        const qsizetype size = m_line.size();
        if (m_pos < size && m_line[m_pos] == Char(u'"')) {
            const qsizetype close = m_line.indexOf(Char(u'"'), m_pos + 1);
            if (close < 0) {
                field = m_line.sliced(m_pos + 1);
                m_pos = -1;
                return true;
            }
            field = m_line.sliced(m_pos + 1, close - m_pos - 1);
            // Whatever stands between the closing quote and the next separator is dropped.
            const qsizetype next = separatorFrom(close + 1);
            m_pos = next < 0 ? -1 : next + 1;
            return true;
        }
        const qsizetype next = separatorFrom(m_pos);
        field = next < 0 ? m_line.sliced(m_pos) : m_line.sliced(m_pos, next - m_pos);
        m_pos = next < 0 ? -1 : next + 1;
        return true;
    }

    // Where the fields not yet read begin: just after the separator that ended the last one read, or
    // -1 when no field is left.
    qsizetype position() const { return m_pos; }

private:
    qsizetype separatorFrom(qsizetype from) const
    {
        if (!m_separator || from >= m_line.size())
            return -1;
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            // Straight to memchr: a file's fields are mostly a few bytes, and this runs for each of them.
            const auto* found = static_cast<const char*>(
                std::memchr(m_line.data() + from, *m_separator, std::size_t(m_line.size() - from)));
            return found ? found - m_line.data() : -1;
        } else {
            return m_line.indexOf(*m_separator, from);
        }
    }

    View m_line;
    std::optional<Char> m_separator;
    qsizetype m_pos = 0;
};
template <typename View, typename Separator> FieldCursor(View, Separator) -> FieldCursor<View>;

QStringList parseLine(QStringView line, QChar separator);
QString formatLine(const QStringList& fields, QChar separator);
// The 30 fields and those beyond them; the latter as they were read when the separator is the same.
QString formatLine(const AddressRecord& record, QChar separator);

// Why a field would not survive a write and a read unchanged.
enum class Obstacle
{
    None,
    LineBreak,          // a CR or LF ends the record's line
    LeadingQuote,       // read as the start of a quoted field
    QuoteWithSeparator, // the field must be quoted, and its own quote would end the quoting early
};
Obstacle obstacle(QStringView field, QChar separator);

// True when the field survives a write and a read unchanged.
inline bool roundTrips(QStringView field, QChar separator)
{
    return obstacle(field, separator) == Obstacle::None;
}

// The obstacle as the user reads it, a German noun phrase: "Anführungszeichen (") am Anfang".
QString describe(Obstacle obstacle, QChar separator);

} // namespace RecordLineFormat
