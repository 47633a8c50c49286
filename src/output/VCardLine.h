#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading vCard files (2.1, 3.0 as RFC 2426, 4.0 as RFC 6350) down to their properties and values; what
// they mean for a record is VCardReader's, writing them is ContentLine's.
namespace VCardLine {

struct Parameter
{
    QByteArray name; // upper case; a bare word of 2.1 ("TEL;HOME;VOICE") counts as TYPE
    QStringList values;
};

struct Property
{
    QByteArray group; // Apple's "item1." prefix, without the dot
    QByteArray name;  // upper case
    QList<Parameter> parameters;
    QByteArray value; // as in the file: still encoded, still escaped
    QByteArray line;  // the whole content line as read, unfolded, to pass a property on unchanged

    // The values of every parameter of that name (upper case), in order.
    QStringList parameter(QByteArrayView wanted) const;
    // Whether a TYPE value is type, in any letter case.
    bool hasType(QStringView type) const;
    // PREF=1 (4.0) is the most preferred; TYPE=pref (2.1, 3.0) counts as 1; none comes last.
    int preference() const;
};

struct Card
{
    QList<Property> properties; // in file order
    bool ended = false;         // false when the file ends, or the next card begins, before its END:VCARD
};

// The cards of a file: lines unfolded (including 2.1's soft line breaks of quoted-printable values), a
// UTF-16 or UTF-8 byte-order mark taken into account, lines outside cards and those of a card nested in a
// 2.1 AGENT left out.
QList<Card> splitCards(const QByteArray& file);

// A property's value as text: quoted-printable or base64 undone, then its CHARSET (UTF-8 by default,
// Windows-1252 for bytes that are no UTF-8). Still escaped.
QString decodeValue(const Property& property);

// Reverses ContentLine::escapeText: "\\", "\,", "\;" and "\n" or "\N". A backslash before any other character is kept
// with it, as written; older cards (2.1) escape only "\\", "\;", "\," and the "\<", "\>" some phones add,
// so for them withLineBreaks is false and "\n" stays as it is.
QString unescapeText(QStringView value, bool withLineBreaks = true);

// The parts of a structured value (N, ADR, ORG) split at semicolons that carry no backslash, each part
// still escaped.
QStringList splitComponents(QStringView value);

} // namespace VCardLine
