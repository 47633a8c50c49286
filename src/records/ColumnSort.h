#pragma once

#include <QString>

#include <Qt>

// Sorting the record list by a clicked column header.
namespace ColumnSort {

// Negative, zero or positive. Empty sorts first; when both texts begin with a number (digits with at
// most one decimal comma or point) the numbers compare by value; otherwise by character code.
int compare(QStringView a, QStringView b);

// Which way a header click sorts: ascending, reversed by a second click on the same column, ascending
// again on the third; a click on another column starts ascending.
class ClickState
{
public:
    Qt::SortOrder click(int column);
    void reset() { m_column = -1; }

private:
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace ColumnSort
