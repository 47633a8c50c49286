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

QString dayMonthYear(const QString& dateText)
{
    // 1604 stands for "year unknown"; printing it would read like a real year.
    const QString year = DateText::yearUnknown(dateText) ? QString() : dateText.mid(0, 4);
    return dateText.mid(8, 2) + u'.' + dateText.mid(5, 2) + u'.' + year;
}

QStringList lines(const AddressRecord& r, const QStringList& labels, Dates dates, Content content)
{
    QStringList out;
    const auto add = [&out](const QString& line) {
        if (!line.isEmpty())
            out.append(line);
    };
    add(joined(r.fieldView(Field::Vorname), r.fieldView(Field::NachnameFirma)));
    add(r.field(Field::Strasse));
    add(joined(r.fieldView(Field::PLZ), r.fieldView(Field::Wohnort)));
    if (content == Content::AddressOnly)
        return out;

    const auto labelled = [&](int field, QStringView value) {
        if (value.isEmpty())
            return;
        const QString& label = labels.value(field - 1);
        QString line;
        line.reserve(label.size() + 2 + value.size());
        line += label;
        line += u": ";
        line += value;
        out.append(std::move(line));
    };
    const auto date = [&](int field) {
        const QStringView text = r.fieldView(field);
        if (DateText::isEmpty(text))
            return;
        if (dates == Dates::DayMonthYear)
            labelled(field, dayMonthYear(text.toString()));
        else
            labelled(field, text);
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

QStringList listLines(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content)
{
    QStringList out;
    for (const AddressRecord& r : records) {
        out += lines(r, labels, dates, content);
        out.append(QString());
    }
    return out;
}

} // namespace RecordTextBlock
