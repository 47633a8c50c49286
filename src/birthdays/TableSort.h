#pragma once

#include <QList>
#include <QStringList>

// How the program sorts a result table kept as text (the birthday list): by one column, the comparison
// kind chosen from the column's cells, ascending, case-insensitive, stable.
namespace TableSort {

enum class Kind
{
    Numeric,
    DateTime,
    Time,
    Text
};

// Numeric when every cell is a number, else date-and-time, else time of day, else text.
Kind kindOf(const QList<QStringList>& rows, int column);

// Sorts the data rows (no header) by column; rows with equal values keep their order. Fewer than two
// rows are left alone.
void sort(QList<QStringList>& rows, int column);

} // namespace TableSort
