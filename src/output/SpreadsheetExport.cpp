#include "SpreadsheetExport.h"

#include "platform/Spreadsheet.h"

namespace SpreadsheetExport {

QStringList transfer(Spreadsheet& sheet, const QStringList& captions, const QList<QStringList>& rows,
                     const QString& sheetName, Show show, const std::function<void(const QString&)>& status)
{
    status(QStringLiteral("Excel wird gestartet...."));
    sheet.start();
    sheet.setVisible(show == Show::Yes);
    sheet.addWorkbook();
    sheet.nameFirstSheet(sheetName);
    sheet.selectSheet(sheetName);

    status(QStringLiteral("Datentransfer -> Excel...."));
    for (int column = 0; column < captions.size(); ++column)
        sheet.setCell(1, column + 1, captions[column]);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            sheet.setCell(row + 2, column + 1, rows[row][column]);
    }
    // The header is formatted as far as column AZ, however many columns there are.
    sheet.setFont(QStringLiteral("A1:AZ1"), true, 255, 11);
    sheet.autoFitColumns(QStringLiteral("A:AZ"));
    const QStringList shortened = sheet.finish();
    status(QStringLiteral("Datentransfer nach Excel beendet!"));
    return shortened;
}

QString shortenedNote(qsizetype cells)
{
    // A cell is cut at the limit of the file format, and a NUL character is left out: both shorten it.
    return (cells == 1 ? QStringLiteral("1 Zelle") : QStringLiteral("%1 Zellen").arg(cells)) +
           QStringLiteral(" gekürzt (mehr als 32.767 Zeichen oder Nullzeichen)");
}

} // namespace SpreadsheetExport
