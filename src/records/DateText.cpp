#include "DateText.h"

namespace {

// A decimal integer with an optional sign, nothing else: "7-" and "" are not numbers.
std::optional<int> decimal(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    for (const QChar c : part) {
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'-' && c != u'+')
            return std::nullopt;
    }
    return value;
}

} // namespace

namespace DateText {

std::optional<QDate> parse(QStringView text)
{
    // Characters past the end of a short text read as a shorter (or empty) part, never as an error.
    const auto year = decimal(text.mid(0, 4));
    const auto month = decimal(text.mid(5, 2));
    const auto day = decimal(text.mid(8, 2));
    if (!year || !month || !day || *year < 1 || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    return QDate(*year, *month, *day);
}

QString format(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

bool isEmpty(QStringView text)
{
    return text.isEmpty() || text == u"1900-01-01";
}

QDate pickerDate(QStringView text)
{
    if (text.isEmpty())
        return noDate();
    return parse(text).value_or(noDate());
}

QDate withUnknownYear(QDate date)
{
    return date.isValid() ? QDate(kUnknownYear, date.month(), date.day()) : QDate();
}

QDate withYear(QDate date, int year)
{
    if (!date.isValid())
        return {};
    while (year > 1 && !QDate::isValid(year, date.month(), date.day()))
        --year;
    return QDate(year, date.month(), date.day());
}

} // namespace DateText
