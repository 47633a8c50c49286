#pragma once

#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "records/AddressRecord.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"

#include <QByteArray>
#include <QStringList>

// The mail programs' CSV file: "Vorname;Nachname;E-Mail-Adresse".
namespace MailCsv {

// The header, then one line per e-mail address of each record: the private one, then the business one
// with " (gesch)" after the first name. A value holding ";", a double quote or a line break is quoted
// as RFC 4180 says (quotes doubled); one starting with "=", "+", "-", "@", a tab or a CR gets a leading
// apostrophe, so a spreadsheet program shows it as text instead of running it as a formula.
QStringList exportLines(const QList<AddressRecord>& records);
// The fields exportLines() reads.
inline constexpr DatabaseFile::FieldMask kFieldsExported =
    DatabaseFile::fieldMask({Field::Vorname, Field::NachnameFirma, Field::PeMail, Field::GeMail});
// The same handed over one line at a time, for a caller that writes them as they come.
void exportLines(const QList<AddressRecord>& records, const TextFile::LineSink& line);

// One line split at ";" outside double quotes; a field that begins with a double quote runs to the
// closing one, the quotes removed and two quotes inside read as one. An empty line has no fields; with
// maxFields, what follows that many fields is not looked at.
QStringList splitLine(QStringView line, qsizetype maxFields = -1);

struct Import
{
    QList<AddressRecord> records; // one per data line, in file order
    QStringList refused;          // lines left out, each saying which line and why
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Windows1252;
};

// Reads a whole file in the encoding TextEncoding::guess sees in it (mail programs write Windows-1252,
// UTF-8 or UTF-16). Empty lines and lines of empty cells are dropped; the first remaining line is the
// header. An apostrophe the export put before a formula start is taken away again. A line is not imported
// but listed in refused when it holds control characters (no text), bytes that are no UTF-8 in a UTF-8
// file, or a value the database could not store: a character Windows-1252 cannot hold, or a text its line
// format with separator would not give back.
Import read(const QByteArray& bytes, QChar separator);

} // namespace MailCsv
