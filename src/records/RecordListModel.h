#pragma once

#include "AddressRecord.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QStringList>

// The RecordList: every record of the address book, one row each, column k showing field k. Rows are
// kept in collation order of field 1, except that new records stay last until they are named; a record
// whose name changes moves alone, the rest stay put.
class RecordListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The collation the rows follow unless setCollator says otherwise: the user's locale.
    static QCollator nameCollator() { return QCollator(); }
    void setCollator(const QCollator& collator) { m_collator = collator; }
    // Thirty column captions; missing ones are empty.
    void setCaptions(const QStringList& captions);
    const QStringList& captions() const { return m_captions; }

    // Replaces every row, sorted by field 1; records with equal names keep their given order. The search
    // texts are made while loading, so that even the first search scans compact text, unless nothing
    // will search (the commands without a window).
    enum class SearchTexts
    {
        Make,
        Skip
    };
    void setRecords(QList<AddressRecord> records, SearchTexts searchTexts = SearchTexts::Make);
    const QList<AddressRecord>& records() const { return m_records; }
    const AddressRecord& record(int row) const { return m_records.at(row); }

    // Appends without sorting, so a new empty record stays last until it is named. Returns its row.
    int appendRecord(const AddressRecord& record);
    // Appends and moves the row to its sorted place when its name is not empty. Returns the final row.
    int insertRecord(const AddressRecord& record);
    // Adds many records as insertRecord would one by one, in one pass (an import of thousands into a
    // big list must not move the list once per record). Returns the final row of the last one, or -1.
    int insertRecords(QList<AddressRecord> records);
    void removeRecord(int row);
    void clear();

    // Writes one field. A changed field 1 moves the row to its sorted place; returns the row's new index.
    // After a column sort the whole list goes back to name order instead.
    int setField(int row, int fieldNumber, const QString& value);

    // Sorts by a clicked column (ColumnSort's rules); rows keep their selection. Stable.
    void sortByColumn(int column, Qt::SortOrder order);
    bool sortedByName() const { return m_sortedByName; }

private:
    // Where the rows in name order end, the row at skip not counted: after them come only new records
    // not yet named, which break the order and so must stay out of every search.
    int sortedEnd(int skip) const;
    // Index the row at from should take among the other rows, as counted after removing it.
    int sortedPlaceFor(int from) const;
    int moveToSortedPlace(int row);
    // Reorders every row by order (new position -> old row) and tells the views, keeping selections.
    void applyOrder(const std::vector<qsizetype>& order);
    std::vector<qsizetype> nameOrder(const QList<AddressRecord>& records) const;

    QList<AddressRecord> m_records;
    QStringList m_captions;
    QCollator m_collator = nameCollator();
    bool m_sortedByName = true;
};
