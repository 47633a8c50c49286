#pragma once

#include "records/AddressRecord.h"

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>

// The address book as vCards for other address books and phones: 4.0 (RFC 6350) or 3.0 (RFC 2426),
// UTF-8 with CR LF, one card per record. What no standard property holds travels as X-KONTURA-…
// properties, so reading our own file back (VCardReader) gives the records again.
namespace VCardWriter {

enum class Version
{
    V3_0,
    V4_0
};

// One card; lines folded at 75 octets. Its UID (CardDAV servers refuse a card without one) comes from
// the name, so a card exported again after an edit replaces the earlier one in an address book;
// occurrence tells records of equal names apart.
QByteArray card(const AddressRecord& record, Version version, int occurrence = 0);
// The same card under a UID of its own, written as given: for an address book that already knows the card.
QByteArray cardWithUid(const AddressRecord& record, Version version, const QString& uid);

// Streams a card for every record that has any of the 30 fields filled (an all-empty record would only
// come back as an empty record). False, with the device's reason in error, when out refused bytes.
bool write(const QList<AddressRecord>& records, Version version, QIODevice& out, QString* error);

// "Vorname Nachname.vcf" with the characters file systems refuse replaced, "Datensatz.vcf" without a name.
QString suggestedFileName(const AddressRecord& record);

// What writer and reader agree on beyond the standard properties.

// Several address books (Apple's among them) store a birthday without a year in this year, a leap year
// so 29 February fits; a card writes it without the year.
inline constexpr int kUnknownYear = 1604;
// Field 17 when it is no web address (a file or a folder), or when the URL would not give it back exactly.
inline constexpr char kLinkProperty[] = "X-KONTURA-LINK";
// X-KONTURA-FELD<n>: the flags, the free fields, and a date field whose text is no date a card can carry.
inline constexpr char kFieldProperty[] = "X-KONTURA-FELD";
bool travelsAsFieldProperty(int field);
// The note cannot hold a line break in the database file; like the mail templates it stores "|" for one.
inline constexpr QChar kNoteLineBreak = u'|';

// A date a card can carry: a four-digit year (the database's date text has no other), and not
// 1 January 1900, the program's "no date".
bool carriesDate(QDate date);
// The link as the URL of a card ("www." gains "http://"), or empty when it is no web address or holds
// characters a URL must not (a backslash, control characters).
QString webAddress(const QString& link);

} // namespace VCardWriter
