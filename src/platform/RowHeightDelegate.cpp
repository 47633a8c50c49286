/*
 * Item views get rows at least as high as the font's line spacing plus padding taken from the
 * widget's style, or from the application style when no widget is given.
 */
#include "RowHeightDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

void RowHeightDelegate::install(QAbstractItemView& view)
{
    view.setItemDelegate(new RowHeightDelegate(&view));
}

int RowHeightDelegate::rowHeight(const QFont& font, const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int padding = style->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, widget) + 1;
    return QFontMetrics(font).lineSpacing() + 2 * padding;
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only raises the height: a base hint that is already taller stays as it is, and the width is
    // untouched.
    size.setHeight(qMax(size.height(), rowHeight(option.font, option.widget)));
    return size;
}
