#include "RecordListModel.h"

#include "ColumnSort.h"
#include "FieldCatalog.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent)
{
    for (int n = 1; n <= AddressRecord::kFieldCount; ++n)
        m_captions.append(n <= 2 ? Field::describe(n).caption : QString());
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AddressRecord::kFieldCount;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // A cell shows the start of a long value: laying out millions of characters (a broken file, a pasted
    // document) would hold the window for minutes. The editor shows the whole value.
    constexpr qsizetype kShown = 1000;
    const QStringView value = m_records[index.row()].fieldView(index.column() + 1);
    if (value.size() <= kShown)
        return value.toString();
    return value.first(kShown).toString() + u'…';
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RecordListModel::setCaptions(const QStringList& captions)
{
    m_captions = captions;
    m_captions.resize(AddressRecord::kFieldCount);
    emit headerDataChanged(Qt::Horizontal, 0, AddressRecord::kFieldCount - 1);
}

std::vector<qsizetype> RecordListModel::nameOrder(const QList<AddressRecord>& records) const
{
    // Each distinct name gets one sort key (families and firms share theirs), the names are sorted by
    // their keys, and the records then follow their name's rank in one stable counting pass.
    // Names are short: a plain FNV-1a hash is several times quicker here than Qt's seeded one.
    struct NameHash
    {
        std::size_t operator()(QStringView name) const noexcept
        {
            std::uint64_t hash = 0xcbf29ce484222325u;
            for (const QChar c : name)
                hash = (hash ^ c.unicode()) * 0x100000001b3u;
            return std::size_t(hash);
        }
    };
    std::unordered_map<QStringView, qsizetype, NameHash> nameIndex;
    std::vector<QStringView> names;
    std::vector<qsizetype> nameOf(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The name read in place, not copied: the records outlive the sort.
        const QStringView name = records[i].fieldView(Field::NachnameFirma);
        const auto [at, added] = nameIndex.try_emplace(name, qsizetype(names.size()));
        if (added)
            names.push_back(name);
        nameOf[std::size_t(i)] = at->second;
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QStringView name : names)
        keys.push_back(m_collator.sortKey(QString::fromRawData(name.data(), name.size())));
    std::vector<qsizetype> byKey(names.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    // Names the collation holds equal share a rank, so their records keep the given order among them.
    std::vector<qsizetype> rank(names.size());
    qsizetype ranks = 0;
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        if (i > 0 && keys[byKey[i - 1]].compare(keys[byKey[i]]) != 0)
            ++ranks;
        rank[byKey[i]] = ranks;
    }
    std::vector<qsizetype> start(std::size_t(ranks) + 2, 0);
    for (const qsizetype name : nameOf)
        ++start[rank[name] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<qsizetype> order(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        order[start[rank[nameOf[std::size_t(i)]]]++] = i;
    return order;
}

void RecordListModel::setRecords(QList<AddressRecord> records, SearchTexts searchTexts)
{
    // Moved into place cycle by cycle: a list of millions of records is not held twice.
    std::vector<qsizetype> order = nameOrder(records);
    for (qsizetype start = 0; start < qsizetype(order.size()); ++start) {
        if (order[start] == start)
            continue;
        AddressRecord first = std::move(records[start]);
        qsizetype at = start;
        while (order[at] != start) {
            const qsizetype from = order[at];
            records[at] = std::move(records[from]);
            order[at] = at;
            at = from;
        }
        records[at] = std::move(first);
        order[at] = at;
    }

    if (searchTexts == SearchTexts::Make) {
        for (const AddressRecord& record : records)
            record.searchText();
    }

    beginResetModel();
    m_records = std::move(records);
    m_sortedByName = true;
    endResetModel();
}

void RecordListModel::sortByColumn(int column, Qt::SortOrder order)
{
    std::vector<qsizetype> rows(m_records.size());
    std::iota(rows.begin(), rows.end(), 0);
    // Each value looked up once, not at every comparison.
    std::vector<QStringView> values;
    values.reserve(m_records.size());
    for (const AddressRecord& record : std::as_const(m_records))
        values.push_back(record.fieldView(column + 1));
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        const int c = ColumnSort::compare(values[std::size_t(a)], values[std::size_t(b)]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    applyOrder(rows);
    m_sortedByName = false;
}

void RecordListModel::applyOrder(const std::vector<qsizetype>& order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    QList<AddressRecord> sorted;
    sorted.reserve(m_records.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = int(i);
        sorted.append(std::move(m_records[order[i]]));
    }
    m_records = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[index.row()], index.column()) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RecordListModel::appendRecord(const AddressRecord& record)
{
    const int row = int(m_records.size());
    beginInsertRows({}, row, row);
    m_records.append(record);
    endInsertRows();
    return row;
}

int RecordListModel::insertRecord(const AddressRecord& record)
{
    // A copy passes one of this list's own rows, which the append may move: read it first.
    const bool unnamed = record.fieldView(Field::NachnameFirma).isEmpty();
    const int row = appendRecord(record);
    if (unnamed)
        return row;
    return moveToSortedPlace(row);
}

int RecordListModel::insertRecords(QList<AddressRecord> records)
{
    if (records.isEmpty())
        return -1;
    if (!m_sortedByName || records.size() == 1) {
        int row = -1;
        for (const AddressRecord& record : std::as_const(records))
            row = insertRecord(record);
        return row;
    }
    // The named ones in name order (stable), merged after equal names already there; unnamed ones last.
    const bool lastIsNamed = !records.constLast().fieldView(Field::NachnameFirma).isEmpty();
    const qsizetype total = records.size();
    QList<AddressRecord> named;
    QList<AddressRecord> unnamed;
    for (AddressRecord& record : records)
        (record.fieldView(Field::NachnameFirma).isEmpty() ? unnamed : named).append(std::move(record));
    records = {};
    const std::vector<qsizetype> order = nameOrder(named);
    const qsizetype lastNamed = lastIsNamed ? named.size() - 1 : -1;

    QList<AddressRecord> merged;
    merged.reserve(m_records.size() + total);
    int lastRow = -1;
    qsizetype existing = 0;
    // The new records not yet named stay after all named ones, the imported ones included.
    const qsizetype sorted = sortedEnd(-1);
    for (const qsizetype i : order) {
        const QStringView name = named[i].fieldView(Field::NachnameFirma);
        while (existing < sorted && m_collator.compare(m_records[existing].fieldView(Field::NachnameFirma), name) <= 0)
            merged.append(std::move(m_records[existing++]));
        if (i == lastNamed)
            lastRow = int(merged.size());
        merged.append(std::move(named[i]));
    }
    while (existing < m_records.size())
        merged.append(std::move(m_records[existing++]));
    for (AddressRecord& record : unnamed)
        merged.append(std::move(record));
    if (!lastIsNamed)
        lastRow = int(merged.size()) - 1;

    beginResetModel();
    m_records = std::move(merged);
    endResetModel();
    return lastRow;
}

void RecordListModel::removeRecord(int row)
{
    if (row < 0 || row >= m_records.size())
        return;
    beginRemoveRows({}, row, row);
    m_records.removeAt(row);
    endRemoveRows();
}

void RecordListModel::clear()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

int RecordListModel::setField(int row, int fieldNumber, const QString& value)
{
    if (row < 0 || row >= m_records.size())
        return row;
    AddressRecord& r = m_records[row];
    const bool nameChanged = fieldNumber == Field::NachnameFirma && r.fieldView(fieldNumber) != value;
    r.setField(fieldNumber, value);
    const QModelIndex cell = index(row, fieldNumber - 1);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
    return nameChanged ? moveToSortedPlace(row) : row;
}

int RecordListModel::sortedEnd(int skip) const
{
    int end = int(m_records.size());
    while (end > 0 && (end - 1 == skip || m_records[end - 1].fieldView(Field::NachnameFirma).isEmpty()))
        --end;
    return end;
}

int RecordListModel::sortedPlaceFor(int from) const
{
    const QStringView name = m_records[from].fieldView(Field::NachnameFirma);
    // Binary search over the other sorted rows; the row itself is skipped by shifting indices past it.
    const int end = sortedEnd(from);
    int lo = 0;
    int hi = from < end ? end - 1 : end;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int actual = mid < from ? mid : mid + 1;
        if (m_collator.compare(m_records[actual].fieldView(Field::NachnameFirma), name) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int RecordListModel::moveToSortedPlace(int row)
{
    if (!m_sortedByName) {
        // Back from a column sort to name order: the whole list moves, and the row goes with it.
        const std::vector<qsizetype> order = nameOrder(m_records);
        applyOrder(order);
        m_sortedByName = true;
        return int(std::find(order.begin(), order.end(), qsizetype(row)) - order.begin());
    }
    const int target = sortedPlaceFor(row);
    if (target == row)
        return row;
    // beginMoveRows names the destination as an index in the list before the move.
    const int destination = target > row ? target + 1 : target;
    beginMoveRows({}, row, row, {}, destination);
    m_records.move(row, target);
    endMoveRows();
    return target;
}
