#pragma once

#include <QString>

// The fixed meaning of the 30 record fields: numbers, default labels and captions, editor names.
namespace Field {
enum Number : int
{
    NachnameFirma = 1,
    Vorname = 2,
    Strasse = 3,
    PLZ = 4,
    Wohnort = 5,
    PTelefon = 6,
    PMobil = 7,
    PFax = 8,
    PeMail = 9,
    GTelefon = 10,
    GMobil = 11,
    GFax = 12,
    GeMail = 13,
    Geburtstag = 14,
    Sonstiges = 15,
    GeburtstagDeaktiviert = 16,
    Link = 17,
    Jahrestag = 18,
    JahrestagDeaktiviert = 19,
    Todestag = 20,
    TodestagDeaktiviert = 21,
    FirstFree = 22,
    LastFree = 30,
};

enum class Kind
{
    Text,
    Date,
    Flag
};

struct Description
{
    int number;
    QString label;      // default editor label, "Nachname/Firma:"
    QString caption;    // default column caption, "Nachname/Firma"
    QString editorName; // object name of the editor in the main window
    Kind kind;
};

// Description of field 1..30.
const Description& describe(int number);

// An old version of the program began its database file with a line of the column captions; these are
// its first five. A record is only taken for that line when it begins with all five.
inline constexpr const char16_t* kOldHeaderCaptions[] = {u"Nachname/Firma", u"Vorname", u"Strasse", u"PLZ", u"Wohnort"};

// Flags are "x" when set; any letter case of a lone x reads as set.
bool isFlagSet(QStringView text);
inline QString flagText(bool set)
{
    return set ? QStringLiteral("x") : QString();
}

} // namespace Field
