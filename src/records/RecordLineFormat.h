#pragma once

#include "AddressRecord.h"

#include <QChar>
#include <QString>
#include <QStringList>

// One record per line: the fields joined by the separator, a field that holds the separator enclosed
// in double quotes. There is no escape for a quote, so a field that starts with a quote, or holds both
// a quote and the separator, cannot come back unchanged; every other field does.
namespace RecordLineFormat {

QStringList parseLine(QStringView line, QChar separator);
QString formatLine(const QStringList& fields, QChar separator);
inline QString formatLine(const AddressRecord& record, QChar separator)
{
    return formatLine(record.fields(), separator);
}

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
