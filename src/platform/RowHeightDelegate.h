#pragma once

#include <QStyledItemDelegate>

// Rows as high as the font's line spacing plus the style's padding. The styles measure a row by the
// font's height alone, which clips the dots of capital umlauts ("Öztürk") with some fonts and scales.
class RowHeightDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives view this delegate, owned by the view.
    static void install(QAbstractItemView& view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row height for font in widget's style.
    static int rowHeight(const QFont& font, const QWidget* widget);
};
