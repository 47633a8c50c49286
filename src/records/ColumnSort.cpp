/*
 * Orders column texts for sorting: empty texts first, by value when both texts begin with a
 * number, otherwise by UTF-16 code. ClickState remembers the last clicked column and its order, so
 * that header clicks become sort directions.
 */
#include "ColumnSort.h"

#include <optional>

namespace ColumnSort {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

std::optional<double> leadingNumber(QStringView text)
{
    if (text.isEmpty() || !isDigit(text[0]))
        return std::nullopt;
    qsizetype end = 0;
    bool decimal = false;
    while (end < text.size()) {
        const QChar c = text[end];
        if (isDigit(c)) {
            ++end;
        } else if (!decimal && (c == u',' || c == u'.') && end + 1 < text.size() && isDigit(text[end + 1])) {
            decimal = true;
            ++end;
        } else {
            break;
        }
    }
    QString number = text.first(end).toString();
    number.replace(u',', u'.');
    return number.toDouble();
}

} // namespace

int compare(QStringView a, QStringView b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const auto x = leadingNumber(a);
    const auto y = leadingNumber(b);
    if (x && y)
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    return a.compare(b, Qt::CaseSensitive);
}

Qt::SortOrder ClickState::click(int column)
{
    if (column == m_column)
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_order = Qt::AscendingOrder;
    m_column = column;
    return m_order;
}

} // namespace ColumnSort
