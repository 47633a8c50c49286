#include "CheckResultDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A selected entry keeps its own colour on a white background instead of the theme's selection
// colours, so red, green and blue still say today, past and ahead. A thin frame in the entry's colour
// shows which one is selected, because the list itself is white too.
class ColourKeepingDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        QStyleOptionViewItem opt = option;
        if (selected) {
            painter->fillRect(option.rect, Qt::white);
            opt.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(painter, opt, index);
        if (selected) {
            const QColor colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
            painter->save();
            painter->setPen(colour);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

} // namespace

CheckResultDialog::CheckResultDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg"));
    setWindowTitle(QStringLiteral("Geburtstags-Check"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_list->setAccessibleName(QStringLiteral("Geburtstage"));
    m_list->setMinimumSize(481, 209);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new ColourKeepingDelegate(m_list));
    // The three colours are chosen for a light background; a dark desktop theme must not swallow them.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::AlternateBase, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(listPalette);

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
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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

void CheckResultDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In the reminder start Return ends the program; otherwise it leads to the program.
    const bool quitShown = !m_quitButton->isHidden();
    m_quitButton->setDefault(quitShown);
    m_programButton->setDefault(!quitShown);
}

void CheckResultDialog::goToProgram()
{
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_entries.size() && m_list->currentItem()->isSelected())
        emit recordRequested(m_entries[row]);
    m_programRequested = true;
    accept();
}
