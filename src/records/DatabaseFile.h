#pragma once

#include "AddressRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The database file: one record per line in the record line format, Windows-1252, CR LF.
namespace DatabaseFile {

struct Content
{
    QList<AddressRecord> records; // in file order
    bool oldFormatLoaded = false; // a header line of an older version was removed
    bool wasEmpty = false;        // no record at all once header lines were removed
};

// Reads every line (ended by CR LF, LF or a lone CR); drops header lines of older versions and rows that
// came from empty lines. A file of nothing but empty lines therefore yields no records and !wasEmpty.
// Time and memory grow with the file's size alone, whatever its lines hold.
Content parse(QByteArrayView bytes, QChar separator);

// The file content for records in bytes, or why the records cannot be stored as they are (bytes stay
// empty then): a field the line format cannot give back, a record the next load would take for an old
// header line, or characters Windows-1252 cannot hold. The reason is a German sentence for the user.
QString serialize(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes);

bool write(const QString& path, const QList<AddressRecord>& records, QChar separator, QString* error = nullptr);

// A new database holds one line of 29 "|", whatever the configured separator is.
bool createEmpty(const QString& path, QString* error = nullptr);

} // namespace DatabaseFile
