#pragma once

#include "records/AddressRecord.h"

#include <QList>
#include <QStringList>

// The debug dump: the record list and the last result tables as ";"-separated text files in the data
// folder, for a look at what the program holds. Failures are ignored; the dump is a diagnostic only.
namespace DebugDump {

void write(const QString& dataDirectory, const QList<AddressRecord>& records, const QList<QStringList>& listTable,
           const QList<QStringList>& checkTable);

} // namespace DebugDump
