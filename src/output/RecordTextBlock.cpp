/*
 * Turns address records into text blocks: the name, the street, then postcode and town, then
 * labelled lines for phones, mail, dates and further fields. writeBlock() and writeBlocks() are
 * templates over a writer with add() and endLine(). LineList collects QStrings for the printer and
 * clipboard, while FileLines passes the same calls to a Windows1252Stream, so list and file get
 * the same lines. dayMonthYear() runs addDayMonthYear through a LineList and reads the unfinished
 * line.
 */
#include "RecordTextBlock.h"

#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <utility>

namespace RecordTextBlock {

namespace {

// "Max" and "" give "Max"; only with two texts does a blank go between them.
QString joined(QStringView first, QStringView second)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first.toString() + u' ' + second.toString();
    return (first.isEmpty() ? second : first).toString();
}

// A stored date "yyyy-mm-dd" as "dd.mm.yyyy", for a writer as below.
template <typename Writer> void addDayMonthYear(Writer& out, QStringView dateText)
{
    // Relies on the fixed layout: in "1970-05-03" the day is at 8, the month at 5 and the year at
    // 0, giving "03.05.1970".
    out.add(dateText.mid(8, 2));
    out.add(QChar(u'.'));
    out.add(dateText.mid(5, 2));
    out.add(QChar(u'.'));
    // 1604 stands for "year unknown"; printing it would read like a real year.
    if (!DateText::yearUnknown(dateText))
        out.add(dateText.mid(0, 4));
}

// The block of one record, for a writer with add(QStringView), add(QChar) and endLine(). Only lines
// with something in them are begun.
template <typename Writer>
void writeBlock(const AddressRecord& record, const QStringList& labels, Dates dates, Content content, Writer& out)
{
    // Every field found once; a list of thousands asks for each of them.
    const auto fields = record.fieldViews();
    // Field numbers start at 1, so field number 1 is index 0.
    const auto field = [&fields](int number) { return fields[std::size_t(number - 1)]; };
    // With both empty no line is begun, so a block holds no empty lines.
    const auto joinedLine = [&](QStringView first, QStringView second) {
        if (first.isEmpty() && second.isEmpty())
            return;
        out.add(first);
        if (!first.isEmpty() && !second.isEmpty())
            out.add(QChar(u' '));
        out.add(second);
        out.endLine();
    };
    joinedLine(field(Field::Vorname), field(Field::NachnameFirma));
    if (const QStringView street = field(Field::Strasse); !street.isEmpty()) {
        out.add(street);
        out.endLine();
    }
    joinedLine(field(Field::PLZ), field(Field::Wohnort));
    // AddressOnly stops after the name, street and place lines.
    if (content == Content::AddressOnly)
        return;

    const auto labelled = [&](int number, QStringView value, bool asDate = false) {
        if (value.isEmpty())
            return;
        // Labels are indexed by field number minus 1; a field past the end of the list still gets
        // ": value" without a label.
        if (number - 1 < labels.size())
            out.add(labels[number - 1]);
        out.add(u": ");
        if (asDate)
            addDayMonthYear(out, value);
        else
            out.add(value);
        out.endLine();
    };
    // Dates are judged by DateText::isEmpty, not by plain emptiness; unless dates is DayMonthYear,
    // the stored text goes out as it is.
    const auto date = [&](int number) {
        const QStringView value = field(number);
        if (!DateText::isEmpty(value))
            labelled(number, value, dates == Dates::DayMonthYear);
    };
    // Every field number from PTelefon through GeMail, in number order.
    for (int number = Field::PTelefon; number <= Field::GeMail; ++number)
        labelled(number, field(number));
    date(Field::Geburtstag);
    labelled(Field::Sonstiges, field(Field::Sonstiges));
    labelled(Field::Link, field(Field::Link));
    date(Field::Jahrestag);
    date(Field::Todestag);
    // Fields 22 to 30 follow by number, each with its label.
    for (int number = 22; number <= 30; ++number)
        labelled(number, field(number));
}

// Every block followed by one empty line.
template <typename Writer>
void writeBlocks(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content,
                 Writer& out)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i + 4 < records.size())
            records[i + 4].prefetch();
        writeBlock(records[i], labels, dates, content, out);
        // The empty line after each block, the last one included.
        out.endLine();
    }
}

// Lines as a list, for the printer and the clipboard.
struct LineList
{
    QStringList lines;
    QString line;
    void add(QStringView text) { line += text; }
    void add(QChar c) { line += c; }
    // std::exchange moves the finished line into the list and leaves an empty one for the next.
    void endLine() { lines.append(std::exchange(line, {})); }
};

// Lines as the file's bytes.
struct FileLines
{
    // A reference: the stream must outlive this writer, as it does in writeList().
    Windows1252Stream& stream;
    void add(QStringView text) { stream.put(text); }
    void add(QChar c) { stream.put(c); }
    void endLine() { stream.endLine(); }
};

} // namespace

QString dayMonthYear(const QString& dateText)
{
    LineList date;
    addDayMonthYear(date, dateText);
    // No endLine() was called, so the date is still in line and lines stays empty.
    return date.line;
}

QStringList lines(const AddressRecord& r, const QStringList& labels, Dates dates, Content content)
{
    LineList out;
    writeBlock(r, labels, dates, content, out);
    return out.lines;
}

QStringList addressLabel(const AddressRecord& r)
{
    QStringList out;
    if (const QString name = joined(r.field(Field::Vorname), r.field(Field::NachnameFirma)); !name.isEmpty())
        out.append(name);
    if (const QString street = r.field(Field::Strasse); !street.isEmpty())
        out.append(street);
    // The empty line between street and place is always there, even when the name or street is
    // missing.
    out.append(QString());
    if (const QString place = joined(r.field(Field::PLZ), r.field(Field::Wohnort)); !place.isEmpty())
        out.append(place);
    return out;
}

QStringList listLines(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content)
{
    LineList out;
    writeBlocks(records, labels, dates, content, out);
    return out.lines;
}

void writeList(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content,
               Windows1252Stream& stream)
{
    FileLines out{stream};
    writeBlocks(records, labels, dates, content, out);
}

} // namespace RecordTextBlock
