/*
 * Sorts text table rows by one column. kindOf tests every cell of the column against the number,
 * date-time and time-of-day parsers in that order. sort converts each cell once into a key of the
 * chosen kind, stable-sorts a permutation of row indexes by those keys, then moves the rows into
 * that order. A row too short for the column reads as an empty cell, which no parser accepts, so
 * it makes the column text.
 */
#include "TableSort.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <numeric>
#include <optional>

namespace TableSort {

namespace {

// A decimal number with optional sign and one decimal comma or point.
std::optional<double> number(const QString& text)
{
    QString t = text.trimmed();
    // The comma becomes a point, so "3,5" reads as 3.5; "1.234,5" becomes "1.234.5" and is no
    // number.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || t.contains(u'e', Qt::CaseInsensitive) || t.contains(u'n', Qt::CaseInsensitive))
        return std::nullopt;
    return value;
}

// Dates in the program's own format, optionally with a time.
std::optional<QDateTime> dateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid result wins, so a cell with seconds fails the
    // first two and matches the third.
    for (const char* format : {"yyyy-MM-dd", "yyyy-MM-dd hh:mm", "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime value = QDateTime::fromString(t, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

std::optional<QTime> timeOfDay(const QString& text)
{
    const QString t = text.trimmed();
    // h:mm is the format for an hour written without a leading zero.
    for (const char* format : {"hh:mm", "hh:mm:ss", "h:mm"}) {
        const QTime value = QTime::fromString(t, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

// True for an empty row list as well, so kindOf calls that Numeric; sort never asks, since it
// returns for fewer than two rows.
template <typename Convert> bool all(const QList<QStringList>& rows, int column, Convert convert)
{
    return std::all_of(rows.begin(), rows.end(),
                       [&](const QStringList& row) { return convert(row.value(column)).has_value(); });
}

} // namespace

// One cell that fails a kind sends the whole column on to the next test, so a single word among
// numbers sorts the column as text.
Kind kindOf(const QList<QStringList>& rows, int column)
{
    if (all(rows, column, number))
        return Kind::Numeric;
    if (all(rows, column, dateTime))
        return Kind::DateTime;
    if (all(rows, column, timeOfDay))
        return Kind::Time;
    return Kind::Text;
}

void sort(QList<QStringList>& rows, int column)
{
    if (rows.size() < 2)
        return;
    const Kind kind = kindOf(rows, column);
    // Every cell is converted once, not at every comparison; the kind guarantees that all convert.
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Shared by the kinds whose keys compare with <; stable_sort keeps rows with equal keys in
    // their original order.
    const auto sortBy = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    };
    switch (kind) {
    case Kind::Numeric: {
        std::vector<double> keys;
        keys.reserve(rows.size());
        for (const QStringList& row : rows)
            keys.push_back(number(row.value(column)).value_or(0));
        sortBy(keys);
        break;
    }
    case Kind::DateTime: {
        std::vector<QDateTime> keys;
        keys.reserve(rows.size());
        for (const QStringList& row : rows)
            keys.push_back(dateTime(row.value(column)).value_or(QDateTime()));
        sortBy(keys);
        break;
    }
    case Kind::Time: {
        std::vector<QTime> keys;
        keys.reserve(rows.size());
        for (const QStringList& row : rows)
            keys.push_back(timeOfDay(row.value(column)).value_or(QTime()));
        sortBy(keys);
        break;
    }
    case Kind::Text: {
        QCollator collator;
        // The cells are upper-cased before their keys are made, so the comparison ignores case
        // even though the collator is set case-sensitive.
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows.size());
        for (const QStringList& row : rows)
            keys.push_back(collator.sortKey(row.value(column).toUpper()));
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
        break;
    }
    }
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in the iota permutation, so each row is moved from exactly once
    // before rows is replaced as a whole.
    for (const qsizetype i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace TableSort
