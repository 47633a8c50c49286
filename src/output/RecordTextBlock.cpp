#include "RecordTextBlock.h"

#include "records/DateText.h"
#include "records/FieldCatalog.h"

namespace RecordTextBlock {

namespace {

QString joined(QStringView first, QStringView second)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first.toString() + u' ' + second.toString();
    return (first.isEmpty() ? second : first).toString();
}

} // namespace

namespace {

void appendDayMonthYear(QString& out, QStringView dateText)
{
    out += dateText.mid(8, 2);
    out += u'.';
    out += dateText.mid(5, 2);
    out += u'.';
    // 1604 stands for "year unknown"; printing it would read like a real year.
    if (!DateText::yearUnknown(dateText))
        out += dateText.mid(0, 4);
}

} // namespace

QString dayMonthYear(const QString& dateText)
{
    QString text;
    appendDayMonthYear(text, dateText);
    return text;
}

void lines(const AddressRecord& r, const QStringList& labels, Dates dates, Content content,
           const TextFile::LineSink& line)
{
    // One buffer for every line of the record: a list of thousands is not a string per line.
    QString text;
    const auto joinedLine = [&](QStringView first, QStringView second) {
        text.resize(0); // keeps its capacity, unlike clear()
        text += first;
        if (!first.isEmpty() && !second.isEmpty())
            text += u' ';
        text += second;
        if (!text.isEmpty())
            line(text);
    };
    joinedLine(r.fieldView(Field::Vorname), r.fieldView(Field::NachnameFirma));
    if (const QStringView street = r.fieldView(Field::Strasse); !street.isEmpty())
        line(street);
    joinedLine(r.fieldView(Field::PLZ), r.fieldView(Field::Wohnort));
    if (content == Content::AddressOnly)
        return;

    const auto labelled = [&](int field, QStringView value, bool asDate = false) {
        if (value.isEmpty())
            return;
        text.resize(0); // keeps its capacity, unlike clear()
        if (field - 1 < labels.size())
            text += labels[field - 1];
        text += u": ";
        if (asDate)
            appendDayMonthYear(text, value);
        else
            text += value;
        line(text);
    };
    const auto date = [&](int field) {
        const QStringView value = r.fieldView(field);
        if (!DateText::isEmpty(value))
            labelled(field, value, dates == Dates::DayMonthYear);
    };
    for (int field = Field::PTelefon; field <= Field::GeMail; ++field)
        labelled(field, r.fieldView(field));
    date(Field::Geburtstag);
    labelled(Field::Sonstiges, r.fieldView(Field::Sonstiges));
    labelled(Field::Link, r.fieldView(Field::Link));
    date(Field::Jahrestag);
    date(Field::Todestag);
    for (int field = 22; field <= 30; ++field)
        labelled(field, r.fieldView(field));
}

QStringList lines(const AddressRecord& r, const QStringList& labels, Dates dates, Content content)
{
    QStringList out;
    lines(r, labels, dates, content, [&out](QStringView line) { out.append(line.toString()); });
    return out;
}

QStringList addressLabel(const AddressRecord& r)
{
    QStringList out;
    if (const QString name = joined(r.field(Field::Vorname), r.field(Field::NachnameFirma)); !name.isEmpty())
        out.append(name);
    if (const QString street = r.field(Field::Strasse); !street.isEmpty())
        out.append(street);
    out.append(QString());
    if (const QString place = joined(r.field(Field::PLZ), r.field(Field::Wohnort)); !place.isEmpty())
        out.append(place);
    return out;
}

void listLines(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content,
               const TextFile::LineSink& line)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i + 4 < records.size())
            records[i + 4].prefetch();
        lines(records[i], labels, dates, content, line);
        line({});
    }
}

QStringList listLines(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content)
{
    QStringList out;
    listLines(records, labels, dates, content, [&out](QStringView line) { out.append(line.toString()); });
    return out;
}

} // namespace RecordTextBlock
