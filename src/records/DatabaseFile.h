#pragma once

#include "AddressRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

// The database file: one record per line in the record line format, Windows-1252, CR LF.
namespace DatabaseFile {

// Which of the first 30 fields to decode: bit n-1 for field n.
using FieldMask = quint32;
inline constexpr FieldMask kAllFields = (FieldMask(1) << AddressRecord::kFieldCount) - 1;
constexpr FieldMask fieldMask(std::initializer_list<int> fields)
{
    FieldMask mask = 0;
    for (const int field : fields)
        mask |= FieldMask(1) << (field - 1);
    return mask;
}

// The fields of one line as the file holds them (Windows-1252), before any is decoded: those up to the
// last one a selection names.
using RowFilter = std::function<bool(std::span<const QByteArrayView> fields)>;

// What a reader wants of the file. By default every row and every field, as a list that is written back
// must have them; a command that only reads may ask for less.
struct Selection
{
    FieldMask fields = kAllFields; // the others stay empty, and nothing beyond field 30 is kept
    RowFilter rows;                // when set, only the rows it accepts become records (it may be
                                   // called from two threads at once)
    bool searchTexts = false;      // made while reading, for a list that will be searched
};

struct Content
{
    QList<AddressRecord> records; // in file order
    bool oldFormatLoaded = false; // a header line of an older version was removed
    bool wasEmpty = false;        // no record at all once header lines were removed
};

// Reads every line (ended by CR LF, LF or a lone CR); drops header lines of older versions and rows that
// came from empty lines. A file of nothing but empty lines therefore yields no records and !wasEmpty.
// Time and memory grow with the file's size alone, whatever its lines hold. A big file is read in two
// halves at once.
//
// With a selection, only those rows and fields are decoded: for commands that read a few fields of a
// few rows and never write the records back. wasEmpty still speaks of the whole file.
Content parse(QByteArrayView bytes, QChar separator, const Selection& selection = {});

// The file content for records in bytes, or why the records cannot be stored as they are (bytes stay
// empty then): a field the line format cannot give back, a record the next load would take for an old
// header line, or characters Windows-1252 cannot hold. The reason is a German sentence for the user.
QString serialize(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes);

bool write(const QString& path, const QList<AddressRecord>& records, QChar separator, QString* error = nullptr);

// A new database holds one line of 29 "|", whatever the configured separator is.
bool createEmpty(const QString& path, QString* error = nullptr);

} // namespace DatabaseFile
