#pragma once

#include "Spreadsheet.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

class DesktopOpener;

// The spreadsheet "application" on Linux: the calls build a real .xlsx workbook (libxlsxwriter), which
// finish() writes and, when visible, opens with the desktop's spreadsheet program.
class XlsxSpreadsheet final : public Spreadsheet
{
public:
    // Every workbook under a name of its own in folder. The workbooks are full copies of the address
    // book: the folder is made the owner's alone and keeps only the newest kKeptWorkbooks of them.
    XlsxSpreadsheet(QString folder, DesktopOpener& opener);
    // Every workbook at file, whose folder is the user's own choice and stays as it is.
    static XlsxSpreadsheet atFile(QString file, DesktopOpener& opener);

    void start() override;
    void setVisible(bool visible) override { m_visible = visible; }
    void addWorkbook() override;
    void nameFirstSheet(const QString& name) override;
    void selectSheet(const QString& name) override;
    void setCell(int row, int column, const QString& text) override;
    void setFont(const QString& range, bool bold, int colour, int size) override;
    void autoFitColumns(const QString& columns) override;
    [[nodiscard]] QStringList finish() override;

    // The workbook written by finish().
    QString path() const { return m_path; }

    // Where the window's workbooks go: the user saves them where wanted from the spreadsheet program.
    static QString cacheFolder();

    static constexpr int kKeptWorkbooks = 5;
    // The most a cell holds, in UTF-16 units as spreadsheet programs count.
    static constexpr qsizetype kMaxCellLength = 32767;

    // text as a cell of the workbook holds it, in UTF-8; shortened tells whether anything was left out.
    static QByteArray cellText(QStringView text, bool& shortened);
    // "A" is 1, "Z" 26, "AA" 27, "AZ" 52; 0 for anything else.
    static int columnNumber(QStringView letters);
    // 1 is "A", 27 "AA".
    static QString columnLetters(int column);
    // The width in characters that shows text whole.
    static double fittedWidth(const QString& text, bool bold);

private:
    XlsxSpreadsheet(QString folder, QString file, DesktopOpener& opener);

    struct Font
    {
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        bool bold = false;
        int colour = 0;
        int size = 11;
    };
    const Font* fontAt(int row, int column) const;
    // Builds the workbook into scratch; returns the shortened cells.
    QStringList build(const QString& scratch) const;
    // Removes the program's own workbooks in the folder beyond the newest kKeptWorkbooks, counting the
    // one just written among them whatever its name.
    void removeOldWorkbooks() const;

    QString m_folder; // empty when every workbook goes to m_file
    QString m_file;
    DesktopOpener& m_opener;
    QString m_path;
    QString m_sheetName;
    bool m_started = false;
    bool m_visible = false;
    QMap<std::pair<int, int>, QString> m_cells; // (row, column) -> text
    QList<Font> m_fonts;
    int m_fitFirst = 0;
    int m_fitLast = 0;
};
