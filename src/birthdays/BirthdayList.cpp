/*
 * Builds the yearly birthday list in two steps: table() cuts one row per record with a birthday
 * out of the stored date text, and lines() turns that table into text lines. lines() opens a month
 * heading whenever the month cell differs from the row before, so it relies on the month-then-day
 * order that table() produces. Rows are plain string lists indexed by the Column enum, shared by
 * both functions.
 */
#include "BirthdayList.h"

#include "TableSort.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

namespace BirthdayList {

namespace {

// "07" gives "Juli"; text that is not two digits, or "00" and "13", gives an empty string because
// value() answers out of range with a default.
QString monthName(const QString& month)
{
    static const QStringList names = {
        QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),     QStringLiteral("April"),
        QStringLiteral("Mai"),       QStringLiteral("Juni"),    QStringLiteral("Juli"),     QStringLiteral("August"),
        QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    if (month.size() != 2 || !month[0].isDigit() || !month[1].isDigit())
        return {};
    return names.value(month.toInt() - 1);
}

// Both set gives them joined with the separator; otherwise whichever one is set, or empty when
// neither is.
QString joined(const QString& first, const QString& second, const QString& separator)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first + separator + second;
    return first.isEmpty() ? second : first;
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("Nachname"), QStringLiteral("Vorname"), QStringLiteral("Jahr"), QStringLiteral("Monat"),
            QStringLiteral("Tag"),      QStringLiteral("Telefon"), QStringLiteral("Mobil")};
}

QList<QStringList> table(const QList<AddressRecord>& records)
{
    QList<QStringList> rows;
    for (const AddressRecord& r : records) {
        const QString date = r.field(Field::Geburtstag);
        // Neither the check's exclusion flag nor a date of death keeps a birthday off the list.
        if (DateText::isEmpty(date))
            continue;
        // The date text is taken as "YYYY-MM-DD": "1980-07-15" gives "1980", "07", "15". A shorter
        // text gives shorter or empty cells instead of failing.
        rows.append({r.field(Field::NachnameFirma), r.field(Field::Vorname), date.mid(0, 4), date.mid(5, 2),
                     date.mid(8, 2), r.field(Field::PTelefon), r.field(Field::PMobil)});
    }
    // Day first, then month: the sort is stable, so the month order keeps the day order within a month.
    TableSort::sort(rows, Day);
    TableSort::sort(rows, Month);
    return rows;
}

std::optional<QStringList> lines(const QList<QStringList>& table, const Options& options, QString* error)
{
    QStringList out = {QStringLiteral("Geburtstagsliste")};
    // "00" matches no real month, so the first row with a month from 01 to 12 opens a heading.
    QString currentMonth = QStringLiteral("00");
    for (const QStringList& row : table) {
        // A heading is an empty line, the month name (left out when the month is not known) and
        // another empty line.
        if (row[Month] != currentMonth) {
            out.append(QString());
            if (const QString name = monthName(row[Month]); !name.isEmpty())
                out.append(name);
            out.append(QString());
            currentMonth = row[Month];
        }

        // A birthday without a year shows neither the year nor an age.
        const bool yearKnown = !DateText::yearUnknown(row[Year]);
        QString additions;
        if (options.withAge && yearKnown) {
            bool isNumber = false;
            // The birthday reached this year: year 2025 and birth year 1980 give " (45. in 2025)".
            const int birthYear = row[Year].toInt(&isNumber);
            if (!isNumber) {
                if (error)
                    *error = QStringLiteral("Das Geburtsjahr \"%1\" von \"%2\" ist keine Zahl.")
                                 .arg(row[Year], joined(row[FirstName], row[LastName], QStringLiteral(" ")));
                // Lines built so far are dropped; the caller gets only the error text.
                return std::nullopt;
            }
            additions += QStringLiteral(" (%1. in %2)").arg(options.year - birthYear).arg(options.year);
        }
        if (options.withPhone) {
            if (const QString phones = joined(row[Phone], row[Mobile], QStringLiteral(", ")); !phones.isEmpty())
                additions += QStringLiteral(" (Tel. ") + phones + u')';
        }

        const QString name = joined(row[FirstName], row[LastName], QStringLiteral(" "));
        // A row with neither name gives no line, though a heading opened for it stays, and its
        // year was already checked above.
        if (name.isEmpty())
            continue;
        const QString year = yearKnown ? QStringLiteral(" (") + row[Year] + u')' : QString();
        // For example "15.07. Anna Muster (1980) (45. in 2025) (Tel. 123, 456)".
        out.append(row[Day] + u'.' + row[Month] + QStringLiteral(". ") + name + year + additions);
    }
    return out;
}

} // namespace BirthdayList
