/*
 * Builds the descriptions of the 30 record fields once and hands them out by field number, and
 * reads the text of a flag field. Fields 1 to 21 each have their own label, caption, editor name
 * and kind. The free fields 22 to 30 are all text fields, and a loop fills them in after the fixed
 * ones.
 */
#include "FieldCatalog.h"

#include "AddressRecord.h"

#include <array>

namespace Field {

namespace {

// The brace list gives only 21 entries. The other nine slots start value-initialised, and the loop
// below overwrites them.
std::array<Description, AddressRecord::kFieldCount> buildCatalogue()
{
    using namespace Qt::StringLiterals;
    std::array<Description, AddressRecord::kFieldCount> c{{
        {1, u"Nachname/Firma:"_s, u"Nachname/Firma"_s, u"EditNachnameFirma"_s, Kind::Text},
        {2, u"Vorname:"_s, u"Vorname"_s, u"EditVorname"_s, Kind::Text},
        {3, u"Straße:"_s, u"Strasse"_s, u"EditStrasse"_s, Kind::Text},
        {4, u"PLZ:"_s, u"PLZ"_s, u"EditPLZ"_s, Kind::Text},
        {5, u"Wohnort:"_s, u"Wohnort"_s, u"EditWohnort"_s, Kind::Text},
        {6, u"Telefon:"_s, u"Telefon (privat)"_s, u"EditPTelefon"_s, Kind::Text},
        {7, u"Mobil:"_s, u"Mobil (privat)"_s, u"EditPMobil"_s, Kind::Text},
        {8, u"Fax:"_s, u"Fax (privat)"_s, u"EditPFax"_s, Kind::Text},
        {9, u"E-Mail:"_s, u"E-Mail (privat)"_s, u"EditPeMail"_s, Kind::Text},
        {10, u"Telefon:"_s, u"Telefon (gesch.)"_s, u"EditGTelefon"_s, Kind::Text},
        {11, u"Mobil:"_s, u"Mobil (gesch.)"_s, u"EditGMobil"_s, Kind::Text},
        {12, u"Fax:"_s, u"Fax (gesch.)"_s, u"EditGFax"_s, Kind::Text},
        {13, u"E-Mail:"_s, u"E-Mail (gesch.)"_s, u"EditGeMail"_s, Kind::Text},
        {14, u"Geburtstag:"_s, u"Geburtstag"_s, u"DateTimePicker1"_s, Kind::Date},
        {15, u"Sonstiges:"_s, u"Sonstiges"_s, u"EditSonstiges"_s, Kind::Text},
        {16, u"in Geb.-Check deaktiviert"_s, u"G-Tag in Check deakt."_s, u"CheckBoxGebTagDeaktiviert"_s, Kind::Flag},
        {17, u"Link (Datei/www):"_s, u"Link (Datei/www)"_s, u"EditFeld17"_s, Kind::Text},
        {18, u"Jahrestag:"_s, u"Jahrestag"_s, u"DateTimePickerFeld18"_s, Kind::Date},
        {19, u"in Geb.-Check deaktiviert"_s, u"J-Tag in Check deakt."_s, u"CheckBoxFeld19"_s, Kind::Flag},
        {20, u"Todestag:"_s, u"Todestag"_s, u"DateTimePickerFeld20"_s, Kind::Date},
        {21, u"in Geb.-Check deaktiviert"_s, u"T-Tag in Check deakt."_s, u"CheckBoxFeld21"_s, Kind::Flag},
    }};
    // Index n - 1, because field numbers start at 1. For example, field 22 gets "Feld 22:",
    // caption "22" and editor "EditFeld22".
    for (int n = FirstFree; n <= LastFree; ++n) {
        c[n - 1] = {n, QStringLiteral("Feld %1:").arg(n), QString::number(n), QStringLiteral("EditFeld%1").arg(n),
                    Kind::Text};
    }
    return c;
}

} // namespace

const Description& describe(int number)
{
    // A function-local static is built on the first call only, even when two threads call at once.
    static const auto catalogue = buildCatalogue();
    // Callers must pass 1 to 30. This is an assertion, so it is checked only in debug builds.
    Q_ASSERT(number >= 1 && number <= AddressRecord::kFieldCount);
    return catalogue[number - 1];
}

bool isFlagSet(QStringView text)
{
    // Only a text of exactly one character counts. "x" and "X" are set, while "", " x" and "xx"
    // are not.
    return text.size() == 1 && (text[0] == u'x' || text[0] == u'X');
}

} // namespace Field
