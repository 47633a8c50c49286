/*
 * Writes three diagnostic text files into the data folder: one line per record, formatted with a
 * ';' separator, and the two birthday result tables, with each row's cells joined by ';'.
 */
#include "DebugDump.h"

#include "platform/TextFile.h"
#include "records/RecordLineFormat.h"

namespace DebugDump {

namespace {

// Turns a table into text with one output line per row; an empty table gives an empty list.
QStringList tableLines(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines.append(row.join(u';'));
    return lines;
}

} // namespace

void write(const QString& dataDirectory, const QList<AddressRecord>& records, const QList<QStringList>& listTable,
           const QList<QStringList>& checkTable)
{
    QStringList listLines;
    for (const AddressRecord& record : records)
        listLines.append(RecordLineFormat::formatLine(record, u';'));
    TextFile::writeLines(dataDirectory + QStringLiteral("debug-jvlistview.txt"), listLines);
    TextFile::writeLines(dataDirectory + QStringLiteral("debug-sortgrid-gebtagliste.txt"), tableLines(listTable));
    TextFile::writeLines(dataDirectory + QStringLiteral("debug-sortgrid-gebtag-check.txt"), tableLines(checkTable));
}

} // namespace DebugDump
