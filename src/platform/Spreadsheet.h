#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// A spreadsheet application as the list export drives it: start it, add a workbook, name the sheet,
// set cells, format a range, fit columns, show the result. Every operation throws SpreadsheetError
// when it cannot be done.
class Spreadsheet
{
public:
    virtual ~Spreadsheet() = default;

    virtual void start() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void addWorkbook() = 0;
    // Names the first sheet of the workbook.
    virtual void nameFirstSheet(const QString& name) = 0;
    // Addresses a sheet by its name; the cell and format calls go to it.
    virtual void selectSheet(const QString& name) = 0;
    // Row and column count from 1.
    virtual void setCell(int row, int column, const QString& text) = 0;
    // range like "A1:AZ1"; colour as 0xBBGGRR (255 is red).
    virtual void setFont(const QString& range, bool bold, int colour, int size) = 0;
    // columns like "A:AZ": widths fitted to the contents.
    virtual void autoFitColumns(const QString& columns) = 0;
    // All calls are made: the workbook is handed to the user. Returns the cells (like "B7") whose text
    // the workbook could not hold whole and holds shortened.
    [[nodiscard]] virtual QStringList finish() = 0;
};

class SpreadsheetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
