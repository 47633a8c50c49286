#pragma once

#include <QStringList>
#include <QTextStream>

// The outputs for terminals and scripts, without a window and without opening anything.
namespace OutputCommandLine {

// "kontura export text|addresses|html|csv|vcard|ical|xlsx [--vcard-version 3.0|4.0] [--out FILE]
// [--data-dir DIR]": writes the file the matching command of the window writes (the list's text export
// with all information or the address data only, the web page, the mail CSV, the vCards, by default 4.0
// into "Adressen.vcf" in the data folder, the birthday calendar, the spreadsheet workbook, by default
// into the window's workbook folder) and prints its path. Exit status 0 when written, 1 when the
// workbook is written with cells shortened (named on stderr), 2 on an error.
int runExport(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

// "kontura import-csv FILE [--data-dir DIR]": appends the records of a mail CSV file to the database
// and saves it with the usual backup rotation. Prints how many records were added and every line left
// out. Exit status 0 when saved, 1 when lines were left out (the others are saved), 2 on an error.
int runImportCsv(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

// "kontura import-vcard FILE [--data-dir DIR]": appends the cards of a vCard file (2.1, 3.0, 4.0) to the
// database and saves it with the usual backup rotation. Prints how many records were added and what went
// into their notes; every card left out goes to stderr. Exit status 0 when saved, 1 when cards were left
// out (the others are saved), 2 on an error or a file without a card.
int runImportVcard(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

} // namespace OutputCommandLine
