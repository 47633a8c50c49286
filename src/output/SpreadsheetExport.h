#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class Spreadsheet;

// Copies a list with its column captions into a new workbook of a spreadsheet application.
namespace SpreadsheetExport {

// Whether the workbook is shown once written: the window shows it, the command line never does.
enum class Show
{
    Yes,
    No
};

// rows: one per entry, its first cell the entry's caption; status receives the progress texts.
// Returns the cells (like "B7") the workbook holds shortened. Throws SpreadsheetError when the
// application fails at any step.
[[nodiscard]] QStringList transfer(Spreadsheet& sheet, const QStringList& captions, const QList<QStringList>& rows,
                                   const QString& sheetName, Show show,
                                   const std::function<void(const QString&)>& status);

// What the window and the command line say about the cells transfer() returned, "3 Zellen gekürzt (…)".
QString shortenedNote(qsizetype cells);

} // namespace SpreadsheetExport
