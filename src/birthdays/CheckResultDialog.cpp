#include "CheckResultDialog.h"

#include "platform/ReadableColour.h"
#include "platform/DialogSize.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int kRowsShown = 10;

// Draws an entry in its own colour. A selected entry keeps that colour on a white background instead of
// the theme's selection colours, so red, green and blue still say today, past and ahead; a thin frame in
// the entry's colour shows which one is selected where the list itself is white, a dotted one where the
// keyboard is. The colour is darkened or lightened as far as the background needs for the text to stay
// readable.
class EntryDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        // Some styles tint the row with the keyboard focus; a frame of our own shows it without
        // touching the background the colour was chosen for.
        const bool focused = opt.state & QStyle::State_HasFocus;
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor background = selected ? QColor(Qt::white) : opt.palette.color(group, QPalette::Base);
        const QColor text =
            ReadableColour::readableOn(index.data(Qt::ForegroundRole).value<QBrush>().color(), background);
        opt.backgroundBrush = background;
        // The check box is drawn from the same palette: on a white row it is a white box as well.
        opt.palette.setColor(QPalette::Base, background);
        opt.palette.setColor(QPalette::Text, text);

        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        painter->fillRect(opt.rect, background);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (selected || focused) {
            painter->save();
            painter->setPen(QPen(text, 1, selected ? Qt::SolidLine : Qt::DotLine));
            painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    // A line of the font, however large or finely rendered, plus the style's margin above and below:
    // the dots of a capital umlaut are never cut off.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameVMargin, &opt, widget) + 1;
        const int line = qCeil(QFontMetricsF(opt.font).lineSpacing());
        size.setHeight(qMax(size.height(), line + 2 * margin));
        return size;
    }
};

// The check list asks for room for ten entries and the widest of them, so that a sentence is never
// reached by scrolling sideways.
class EntryList final : public QListWidget
{
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override
    {
        int width = 0;
        int rowHeight = 0;
        for (int row = 0; row < count(); ++row) {
            const QSize item = sizeHintForIndex(model()->index(row, 0));
            width = qMax(width, item.width());
            rowHeight = qMax(rowHeight, item.height());
        }
        if (rowHeight == 0) {
            const int margin = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this) + 1;
            rowHeight = qMax(fontMetrics().lineSpacing() + 2 * margin,
                             style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
        }
        // Room for the vertical scroll bar is kept even for few entries: a longer list the next time
        // must not need the horizontal one.
        const int scrollBar = verticalScrollBar()->sizeHint().width();
        const int frame = 2 * frameWidth();
        return QSize(width + scrollBar + frame + 2 * spacing(), kRowsShown * (rowHeight + 2 * spacing()) + frame);
    }
};

} // namespace

CheckResultDialog::CheckResultDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg"));
    setWindowTitle(QStringLiteral("Geburtstags-Check"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    m_list = new EntryList(this);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_list->setAccessibleName(QStringLiteral("Geburtstage"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new EntryDelegate(m_list));
    m_list->setMinimumHeight(3 * m_list->fontMetrics().lineSpacing());

    m_mailButton = new QPushButton(QStringLiteral("Geburtstags-Mail schreiben"), this);
    m_mailButton->setObjectName(QStringLiteral("ButtoneMail"));
    connect(m_mailButton, &QPushButton::clicked, this, &CheckResultDialog::mailRequested);
    m_programButton = new QPushButton(QStringLiteral("Zum Programm"), this);
    m_programButton->setObjectName(QStringLiteral("BitBtnZumProgramm"));
    connect(m_programButton, &QPushButton::clicked, this, &CheckResultDialog::goToProgram);
    m_quitButton = new QPushButton(QStringLiteral("Beenden"), this);
    m_quitButton->setObjectName(QStringLiteral("OKBtn"));
    m_quitButton->hide();
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_mailButton);
    buttons->addStretch(1);
    buttons->addWidget(m_programButton);
    buttons->addWidget(m_quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

QColor CheckResultDialog::colourOf(BirthdayCheck::Colour colour)
{
    switch (colour) {
    case BirthdayCheck::Colour::Today:
        return QColor(0xFF, 0x00, 0x00);
    case BirthdayCheck::Colour::Past:
        return QColor(0x00, 0x80, 0x00);
    case BirthdayCheck::Colour::Ahead:
        break;
    }
    return QColor(0x00, 0x00, 0xFF);
}

void CheckResultDialog::showEntries(const QList<BirthdayCheck::Entry>& entries)
{
    m_entries = entries;
    m_list->clear();
    for (const BirthdayCheck::Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.display, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setForeground(colourOf(entry.colour()));
    }
    // The width the list asks for follows its longest sentence.
    m_list->updateGeometry();
}

QList<BirthdayCheck::Entry> CheckResultDialog::tickedEntries() const
{
    QList<BirthdayCheck::Entry> ticked;
    for (int i = 0; i < m_list->count() && i < m_entries.size(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked.append(m_entries[i]);
    }
    return ticked;
}

void CheckResultDialog::setQuitVisible(bool visible)
{
    m_quitButton->setVisible(visible);
}

void CheckResultDialog::setMailVisible(bool visible)
{
    m_mailButton->setVisible(visible);
}

void CheckResultDialog::setVisible(bool visible)
{
    // Sized before it is shown, so that it is centred with that size and its list laid out for it.
    const bool showing = visible && !isVisible();
    if (showing) {
        const QSize stored = DialogSize::stored(*this);
        resize(DialogSize::fitted(*this, stored.isValid() ? stored : sizeHint()));
        m_placedSize = size();
    }
    QDialog::setVisible(visible);
    if (showing)
        scrollToToday();
}

void CheckResultDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In the reminder start Return ends the program; otherwise it leads to the program.
    const bool quitShown = !m_quitButton->isHidden();
    m_quitButton->setDefault(quitShown);
    m_programButton->setDefault(!quitShown);
}

void CheckResultDialog::done(int result)
{
    if (size() != m_placedSize)
        DialogSize::store(*this);
    QDialog::done(result);
}

void CheckResultDialog::scrollToToday()
{
    // The list runs from the past through today into the days ahead. Today's entries (or, without them,
    // the place where they would be) are brought into view with as little scrolling as possible, and the
    // keyboard starts there; nothing is selected, so "Zum Programm" still needs a choice.
    qsizetype first = 0;
    while (first < m_entries.size() && m_entries[first].days < 0)
        ++first;
    if (first == m_entries.size())
        first = m_entries.size() - 1;
    qsizetype last = first;
    while (last + 1 < m_entries.size() && m_entries[last + 1].days == 0)
        ++last;
    if (first < 0 || m_list->count() != m_entries.size())
        return;
    m_list->scrollToItem(m_list->item(int(last)), QAbstractItemView::EnsureVisible);
    m_list->scrollToItem(m_list->item(int(first)), QAbstractItemView::EnsureVisible);
    m_list->selectionModel()->setCurrentIndex(m_list->model()->index(int(first), 0), QItemSelectionModel::NoUpdate);
}

void CheckResultDialog::goToProgram()
{
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_entries.size() && m_list->currentItem()->isSelected())
        emit recordRequested(m_entries[row]);
    m_programRequested = true;
    accept();
}
