#pragma once

#include "platform/Windows1252Stream.h"
#include "records/AddressRecord.h"

#include <QStringList>

// The text form of a record that text export, printing and the clipboard share: a name line, street,
// postcode and town, then "label: value" lines; empty values give no line.
namespace RecordTextBlock {

enum class Dates
{
    DayMonthYear,
    AsStored
};
enum class Content
{
    Everything,
    AddressOnly
};

// labels are the 30 column captions of the list (field n is labelled by caption n).
QStringList lines(const AddressRecord& record, const QStringList& labels, Dates dates = Dates::DayMonthYear,
                  Content content = Content::Everything);

// Every record's block followed by one empty line, in list order.
QStringList listLines(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content);
// The same written to a file's stream, as the text export has it: the text never exists whole.
void writeList(const QList<AddressRecord>& records, const QStringList& labels, Dates dates, Content content,
               Windows1252Stream& stream);

// The postal address as a label: name line, street, always one empty line, postcode and town.
QStringList addressLabel(const AddressRecord& record);

// A stored date "yyyy-mm-dd" as "dd.mm.yyyy", cut from the text as it stands; "dd.mm." for a date
// without a year (1604).
QString dayMonthYear(const QString& dateText);

} // namespace RecordTextBlock
