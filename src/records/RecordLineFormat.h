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

// True when the field survives a write and a read unchanged.
bool roundTrips(QStringView field, QChar separator);

} // namespace RecordLineFormat
