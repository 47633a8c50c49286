#pragma once

#include "records/ColumnSort.h"

#include <QTreeView>

class RecordListModel;

// The record list: one selected row at most, a click on a column's header sorts by it (a second click
// the other way round), and typing into it can open the search.
class RecordListView final : public QTreeView
{
    Q_OBJECT

public:
    RecordListView(RecordListModel& records, QWidget* parent = nullptr);

    // The selected row, or -1.
    int selectedRow() const;
    // Selects row, which fills the editors, and scrolls it into view.
    void selectRow(int row);
    // A printable key opens the search with that character.
    void setTypeToSearch(bool on) { m_typeToSearch = on; }
    // Sets the field of row and keeps the row in view where the new value sorts it.
    void setField(int row, int field, const QString& value);

signals:
    // Before a sort by a column, so the value being typed is in the list first.
    void aboutToSort();
    void typedToSearch(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // No gesture takes the selection away: the editors show the selected record and write into it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void sortBy(int section);

    RecordListModel& m_records;
    ColumnSort::ClickState m_columnClicks;
    bool m_typeToSearch = false;
};
