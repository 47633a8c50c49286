#include "FieldCatalog.h"

#include "AddressRecord.h"

#include <array>

namespace Field {

namespace {

std::array<Description, AddressRecord::kFieldCount> buildCatalogue()
{
    std::array<Description, AddressRecord::kFieldCount> c{{
        {1, "Nachname/Firma:", "Nachname/Firma", "EditNachnameFirma", Kind::Text},
        {2, "Vorname:", "Vorname", "EditVorname", Kind::Text},
        {3, "Straße:", "Strasse", "EditStrasse", Kind::Text},
        {4, "PLZ:", "PLZ", "EditPLZ", Kind::Text},
        {5, "Wohnort:", "Wohnort", "EditWohnort", Kind::Text},
        {6, "Telefon:", "Telefon (privat)", "EditPTelefon", Kind::Text},
        {7, "Mobil:", "Mobil (privat)", "EditPMobil", Kind::Text},
        {8, "Fax:", "Fax (privat)", "EditPFax", Kind::Text},
        {9, "E-Mail:", "E-Mail (privat)", "EditPeMail", Kind::Text},
        {10, "Telefon:", "Telefon (gesch.)", "EditGTelefon", Kind::Text},
        {11, "Mobil:", "Mobil (gesch.)", "EditGMobil", Kind::Text},
        {12, "Fax:", "Fax (gesch.)", "EditGFax", Kind::Text},
        {13, "E-Mail:", "E-Mail (gesch.)", "EditGeMail", Kind::Text},
        {14, "Geburtstag:", "Geburtstag", "DateTimePicker1", Kind::Date},
        {15, "Sonstiges:", "Sonstiges", "EditSonstiges", Kind::Text},
        {16, "in Geb.-Check deaktiviert", "G-Tag in Check deakt.", "CheckBoxGebTagDeaktiviert", Kind::Flag},
        {17, "Link (Datei/www):", "Link (Datei/www)", "EditFeld17", Kind::Text},
        {18, "Jahrestag:", "Jahrestag", "DateTimePickerFeld18", Kind::Date},
        {19, "in Geb.-Check deaktiviert", "J-Tag in Check deakt.", "CheckBoxFeld19", Kind::Flag},
        {20, "Todestag:", "Todestag", "DateTimePickerFeld20", Kind::Date},
        {21, "in Geb.-Check deaktiviert", "T-Tag in Check deakt.", "CheckBoxFeld21", Kind::Flag},
    }};
    for (int n = FirstFree; n <= LastFree; ++n) {
        c[n - 1] = {n, QStringLiteral("Feld %1:").arg(n), QString::number(n), QStringLiteral("EditFeld%1").arg(n),
                    Kind::Text};
    }
    return c;
}

} // namespace

const Description& describe(int number)
{
    static const auto catalogue = buildCatalogue();
    Q_ASSERT(number >= 1 && number <= AddressRecord::kFieldCount);
    return catalogue[number - 1];
}

bool isFlagSet(QStringView text)
{
    return text.size() == 1 && (text[0] == u'x' || text[0] == u'X');
}

} // namespace Field
