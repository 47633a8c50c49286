/*
 * Wraps the record list model in a single-selection, read-only tree view whose header clicks sort
 * the model, whose plain printable keys can be handed to the search, and whose selection the user
 * can never empty or toggle off. Writes to a field go through setField, so a change that puts the
 * model back in name order can drop the column sort indicator and keep the edited row in view.
 */
#include "RecordListView.h"

#include "platform/RowHeightDelegate.h"
#include "records/RecordListModel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

constexpr int kDefaultColumnWidth = 120;

} // namespace

RecordListView::RecordListView(RecordListModel& records, QWidget* parent) : QTreeView(parent), m_records(records)
{
    setObjectName(QStringLiteral("JvListView1"));
    setAccessibleName(QStringLiteral("Datensatz-Liste"));
    setModel(&records);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    RowHeightDelegate::install(*this);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    for (int column = 0; column < records.columnCount(); ++column)
        header()->resizeSection(column, kDefaultColumnWidth);
    connect(header(), &QHeaderView::sectionClicked, this, &RecordListView::sortBy);
}

int RecordListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void RecordListView::selectRow(int row)
{
    // Out-of-range rows, including -1 for "none", are ignored and leave the current selection as
    // it is.
    if (row < 0 || row >= m_records.rowCount())
        return;
    const QModelIndex index = m_records.index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void RecordListView::setField(int row, int field, const QString& value)
{
    // Read before the write because only the switch from column order to name order shows that the
    // header indicator and the click state are stale.
    const bool wasSortedByName = m_records.sortedByName();
    // The model returns where the row sits after the write; e.g. renaming row 3 so that it sorts
    // first gives 0, and the view scrolls there.
    const int newRow = m_records.setField(row, field, value);
    // A changed name puts the list back in name order: the column's sort no longer holds.
    if (!wasSortedByName && m_records.sortedByName()) {
        header()->setSortIndicatorShown(false);
        m_columnClicks.reset();
    }
    if (newRow != row)
        scrollTo(m_records.index(newRow, 0));
}

void RecordListView::sortBy(int section)
{
    // Emitted before sorting so a listener can push the value being typed into the list first.
    emit aboutToSort();
    const Qt::SortOrder order = m_columnClicks.click(section);
    m_records.sortByColumn(section, order);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(section, order);
    if (const int row = selectedRow(); row >= 0)
        scrollTo(m_records.index(row, 0));
}

void RecordListView::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Shift is not excluded, so capitals reach the search; the space bar stays with the tree view.
    if (m_typeToSearch && plain && text.size() == 1 && text[0].isPrint() && text[0] != u' ') {
        emit typedToSearch(text);
        return;
    }
    QTreeView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags RecordListView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // A click on empty space would clear the selection, Ctrl with a click or the space bar would toggle the
    // selected row off: either leaves the editors showing a record that no longer takes what is typed.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    // Turned into a plain row selection, so a Ctrl-click on the selected row keeps it selected
    // instead of leaving none.
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}
