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
    for (const char* format : {"hh:mm", "hh:mm:ss", "h:mm"}) {
        const QTime value = QTime::fromString(t, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

template <typename Convert> bool all(const QList<QStringList>& rows, int column, Convert convert)
{
    return std::all_of(rows.begin(), rows.end(),
                       [&](const QStringList& row) { return convert(row.value(column)).has_value(); });
}

// Both sides converted, or "equal" when either fails.
template <typename Convert> int compareBy(const QString& a, const QString& b, Convert convert)
{
    const auto x = convert(a);
    const auto y = convert(b);
    if (!x || !y)
        return 0;
    return *x < *y ? -1 : *y < *x ? 1 : 0;
}

} // namespace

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
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto compare = [&](const QString& a, const QString& b) {
        switch (kind) {
        case Kind::Numeric:
            return compareBy(a, b, number);
        case Kind::DateTime:
            return compareBy(a, b, dateTime);
        case Kind::Time:
            return compareBy(a, b, timeOfDay);
        case Kind::Text:
            return collator.compare(a.toUpper(), b.toUpper());
        }
        return 0;
    };
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return compare(rows[a].value(column), rows[b].value(column)) < 0;
    });
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace TableSort
