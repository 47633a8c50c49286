/*
 * Holds config.ini's defaults as one static table of sections, each with its comment lines and key
 * entries, and derives everything else from it. From the table come the key lists ConfigKeys
 * exposes, a case-insensitive lookup of a single default, the full text of a newly created file,
 * and the keys an upgrade adds to an older one. All four read the same table in the same order, so
 * moving or adding a key there changes the created file, the upgrade and the order in which
 * ConfigFile writes mail keys together. Each derived list or hash is built once, on first use.
 */
#include "DefaultConfig.h"

#include "ConfigKeys.h"
#include "IniDocument.h"

#include <QHash>

namespace {

// What the upgrade does when an older file lacks the key. A key it skips stays missing and reads as
// empty, which for some is not their default.
enum class Upgrade
{
    Adds,
    // Entries marked Skips are still written into a newly created file; only the upgrade leaves
    // them out.
    Skips
};

// One key line of the file. An entry written with only a key and a value keeps the default Adds,
// so the upgrade supplies it when missing.
struct Entry
{
    QString key;
    QString value;
    Upgrade upgrade = Upgrade::Adds;
};

struct Section
{
    QString name;
    // These lines are copied verbatim into the created file, so each line carries its own leading
    // ';'.
    QStringList comments; // between the section line and the first entry
    QList<Entry> entries;
};

// config.ini as the program creates it, in file order; the upgrade adds keys in this order too.
const QList<Section>& sections()
{
    using namespace ConfigKeys;
    using namespace Qt::StringLiterals;
    using enum Upgrade;
    // This function-local static is built on the first call and shared afterwards. Entry order is
    // file order and fixes the index order of mailKeys(), which ConfigFile::writeDialogValues
    // pairs with its values by position. ListView's Spaltenbreite becomes thirty "120|" pieces,
    // the last also ending in '|'.
    static const QList<Section> table = {
        {Dateien,
         {
             u";Datei 1: Datenbank-Datei"_s,
             u";Datei 2: Sicherungsdatei 1 für Datenbank-Datei"_s,
             u";Datei 3: Sicherungsdatei 2 für Datenbank-Datei"_s,
             u";Datei 4: Sicherungsdatei 3 für Datenbank-Datei"_s,
             u";Datei 5: Ausgabe-Textdatei bei Textdatei-Export für einzelnen Datensatz"_s,
             u";Datei 6: Ausgabe-Textdatei bei Textdatei-Export für alle Datensätze"_s,
             u";Datei 7: Ausgabe-Webdatei bei Webdatei-Export für alle Datensätze"_s,
             u";Datei 8: Ausgabe-Geburtstagsliste bei \"Geburtstagsliste erstellen\""_s,
             u";Datei 9: Ausgabe-Mail-CSV-Datei bei Maildatei-Export für alle Datensätze"_s,
         },
         {
             {datei(1), u"daten.kx"_s, Skips},
             {datei(2), u"daten1.bak"_s, Skips},
             {datei(3), u"daten2.bak"_s, Skips},
             {datei(4), u"daten3.bak"_s, Skips},
             {datei(5), u"export-datensatz.txt"_s, Skips},
             {datei(6), u"export-datensaetze.txt"_s, Skips},
             {datei(7), u"export-datensaetze.htm"_s, Skips},
             {datei(8), u"geburtstagsliste.txt"_s, Skips},
             {datei(9), u"mail-datensaetze.csv"_s},
         }},
        {Header,
         {u";Trennzeichen beim Header ist immer | (auch nach letztem Feld ein | setzen)"_s},
         {
             {u"GroupBoxOben1"_s, u"Datensatz|Anschrift|Privat|Geschäftlich|"_s},
             {u"BeschreibungOben1"_s,
              u"Nachname/Firma:|Vorname:|Straße:|PLZ:|Wohnort:|Telefon:|Mobil:|Fax:|E-Mail:|Telefon:|Mobil:|Fax:|"
              u"E-Mail:|Geburtstag:|Sonstiges:|in Geb.-Check deaktiviert|"_s},
             {u"BeschreibungOben2"_s,
              u"Link (Datei/www):|Jahrestag:|in Geb.-Check deaktiviert|Todestag:|in Geb.-Check deaktiviert|Feld 22:|"
              u"Feld 23:|Feld 24:|Feld 25:|Feld 26:|Feld 27:|Feld 28:|Feld 29:|Feld 30:|"_s},
             {u"Header1"_s, u"Nachname/Firma|Vorname|Strasse|PLZ|Wohnort|Telefon (privat)|Mobil (privat)|Fax (privat)|"
                            u"E-Mail (privat)|Telefon (gesch.)|Mobil (gesch.)|Fax (gesch.)|E-Mail (gesch.)|Geburtstag|"
                            u"Sonstiges|G-Tag in Check deakt.|"_s},
             {u"Header2"_s, u"Link (Datei/www)|Jahrestag|J-Tag in Check deakt.|Todestag|T-Tag in Check deakt.|22|23|24|"
                            u"25|26|27|28|29|30|"_s},
         }},
        {Funktionsaktivierung,
         {u";0=deaktiviert"_s},
         {
             {FeatureKey::Datensicherung, u"1"_s},
             {FeatureKey::Datenwiederherstellung, u"1"_s},
             {FeatureKey::DatensatzExportTXT, u"1"_s},
             {FeatureKey::DatensatzDrucken, u"1"_s},
             {FeatureKey::DatensatzCache, u"1"_s},
             {FeatureKey::DatensatzCacheAdresse, u"1"_s},
             {FeatureKey::DatensatzEMail, u"1"_s},
             {FeatureKey::DatensatzTelefonbuchSuche, u"1"_s},
             {FeatureKey::DatensatzKarte, u"1"_s},
             {FeatureKey::DatensatzWetter, u"1"_s},
             {FeatureKey::DateiverknuepfungOeffnen, u"1"_s},
             {FeatureKey::DateiverknuepfungAendern, u"1"_s},
             {FeatureKey::DatensatzlisteAbspeichern, u"1"_s},
             {FeatureKey::DatensatzlisteNeu, u"1"_s},
             {FeatureKey::DatensatzlisteKopieren, u"1"_s},
             {FeatureKey::DatensatzlisteLoeschen, u"1"_s},
             {FeatureKey::DatensatzlisteDrucken, u"1"_s},
             {FeatureKey::DatensatzlisteExportTXT, u"1"_s},
             {FeatureKey::DatensatzlisteExportXLS, u"1"_s},
             {FeatureKey::DatensatzlisteExportHTM, u"1"_s},
             {FeatureKey::DatensatzlisteExportCSV, u"1"_s},
             {FeatureKey::DatensatzlisteImportCSV, u"1"_s},
             {FeatureKey::DatensatzlisteSuchen, u"1"_s},
             {FeatureKey::GeburtstagsCheck, u"1"_s},
             {FeatureKey::GeburtstagsListe, u"1"_s},
             {FeatureKey::EinstellungenKonfiguration, u"1"_s},
             {FeatureKey::Info, u"1"_s},
             {FeatureKey::Anleitung, u"1"_s},
             {FeatureKey::GeburtstagsEMailSchreiben, u"1"_s},
             {FeatureKey::AnzeigeLebtage, u"1"_s},
             {FeatureKey::SpeichernAbfrageBeimBeenden, u"1"_s},
         }},
        {Trennzeichen, {}, {{Trennzeichen1, u"|"_s, Skips}}},
        {GeburtstagsCheck,
         {},
         {
             {u"AutostartCheck"_s, u"1"_s, Skips},
             {u"GrenzeTageDavor"_s, u"10"_s, Skips},
             {u"GrenzeTageDanach"_s, u"4"_s, Skips},
         }},
        {MailKonfiguration,
         {},
         {
             {u"Name_Absender"_s, u""_s, Skips},
             {u"Mail-Adresse_Absender"_s, u""_s, Skips},
             {u"Mail-Adressen_fuer_Antwort"_s, u""_s, Skips},
             {u"SMTP-Server-Name"_s, u""_s, Skips},
             {u"SMTP-Server-Port"_s, u"25"_s, Skips},
             {u"Kontoname"_s, u""_s, Skips},
             {u"Kennwort"_s, u""_s, Skips},
             {u"Mail-Adressen_Kopie-Empfaenger"_s, u""_s, Skips},
             {u"Mail-Adressen_Blindkopie-Empfaenger"_s, u""_s, Skips},
             {u"Thema"_s, u"Happy Birthday"_s, Skips},
             {u"Inhalt-Vorlage_1"_s,
              u"Hallo [Vorname],||ALLES GUTE zu Deinem [Alter]. Geburtstag!||Viele liebe Grüße|X, Y und Z"_s},
             {u"Inhalt-Vorlage_2"_s,
              u"Hi [Vorname],||ALLES GUTE zu deinem Geburtstag.||Ich hoffe Dir geht es gut.||Viele Grüße|X, Y und Z"_s},
             {u"Inhalt-Vorlage_3"_s, u"Hi [Vorname],||man wird nicht älter sondern besser!||ALLES GUTE zu deinem "
                                     u"Geburtstag.||Viele Grüße|X, Y und Z"_s},
             {u"Inhalt-Vorlage_4"_s,
              u"Hi [Vorname],||sollte Dich jemand alt nennen, dann schlag ihn mit Deinem Stock "
              u"und wirf ihm Dein Gebiss hinterher! Alles Gute zum Geburtstag!||Viele Grüße|X, Y "
              u"und Z"_s},
             {u"Inhalt-Vorlage_5"_s,
              u"Hallo [Vorname],||vorne grau und hinten kahl, ach die Jugend war einmal. Doch was "
              u"nützt denn das Gewimmer, alter Freund es wird noch schlimmer.||ALLES GUTE zu "
              u"deinem Geburtstag.||Viele Grüße|X, Y und Z"_s},
             {u"Externes-Standard-Mail-Programm"_s, u"1"_s},
         }},
        {Sonstiges,
         {},
         {
             {u"SucheBeimTippen"_s, u"0"_s},
             {u"AusgeblendeteSpaltenImSuchergebnis"_s, u""_s},
             {u"Debug"_s, u"0"_s},
             {u"URLTelefonbuchStandardSuche"_s,
              u"http://www.dasoertliche.de/?form_name=search_nat&kw=[Name]&ci=[Ort]"_s},
             {u"URLTelefonbuchRueckwaertsSuche"_s, u"http://www.dasoertliche.de/?form_name=search_inv&ph=[Tel]"_s},
             {u"URLKarte"_s, u"http://maps.google.de/maps?q=[Ort] [Strasse]"_s},
             {u"URLWetter"_s,
              u"http://www.wetteronline.de/cgi-bin/regframe?3&PRG=citybild&LANG=de&PLZ=[PLZ]&PLZN=[Ort]"_s},
             {u"FarbeLinks"_s, u"rot|gruen|gelb|blau|silber|orange"_s},
             {u"FarbeRechts"_s, u"rot|gruen|gelb|blau|silber|orange"_s},
         }},
        {ListView,
         {u";Trennzeichen bei Spaltenbreite ist immer | (auch nach letztem Feld ein | setzen)"_s},
         {{Spaltenbreite, QStringLiteral("120|").repeated(30)}}},
    };
    return table;
}

// Collects the keys of every section with exactly this name, in table order; a name not in the
// table gives an empty list.
QStringList keysOf(const QString& sectionName)
{
    QStringList keys;
    for (const Section& section : sections()) {
        if (section.name == sectionName) {
            for (const Entry& entry : section.entries)
                keys.append(entry.key);
        }
    }
    return keys;
}

// Lowercases both parts and joins them with '/', so lookups ignore case: ("Geburtstags-Check",
// "GrenzeTageDavor") becomes "geburtstags-check/grenzetagedavor".
QString lower(const QString& section, const QString& key)
{
    return section.toLower() + u'/' + key.toLower();
}

} // namespace

namespace ConfigKeys {

const QStringList& headerKeys()
{
    // Computed on the first call; the returned reference stays valid for the rest of the run.
    static const QStringList keys = keysOf(Header);
    return keys;
}

const QStringList& featureKeys()
{
    static const QStringList keys = keysOf(Funktionsaktivierung);
    return keys;
}

const QStringList& mailKeys()
{
    static const QStringList keys = keysOf(MailKonfiguration);
    return keys;
}

const QStringList& miscKeys()
{
    static const QStringList keys = keysOf(Sonstiges);
    return keys;
}

} // namespace ConfigKeys

namespace DefaultConfig {

// Looks the pair up in a hash built once from the whole table. ("mail-konfiguration",
// "SMTP-Server-Port") returns "25". A pair not in the table returns an empty string, the same as a
// default that is empty.
QString defaultValue(const QString& section, const QString& key)
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> values;
        for (const Section& s : sections()) {
            for (const Entry& entry : s.entries)
                values.insert(lower(s.name, entry.key), entry.value);
        }
        return values;
    }();
    return byName.value(lower(section, key));
}

QStringList fileLines()
{
    QStringList lines;
    for (const Section& section : sections()) {
        if (!lines.isEmpty())
            lines.append(QString()); // a blank line between sections, none after the last
        // The section line comes first, then its comments; a section without comments adds nothing
        // here. The output starts with "[Dateien]", the nine comment lines, then
        // "Datei1=daten.kx".
        lines << u'[' + section.name + u']' << section.comments;
        for (const Entry& entry : section.entries)
            lines.append(entry.key + u'=' + entry.value);
    }
    return lines;
}

bool upgrade(IniDocument& document)
{
    bool changed = false;
    for (const Section& section : sections()) {
        for (const Entry& entry : section.entries) {
            // Only entries marked Adds that the document lacks are set, in table order, and a key
            // already present keeps its value, even an empty one. A file without Datei9 gains
            // "Datei9=mail-datensaetze.csv", while a missing Datei1 stays missing.
            if (entry.upgrade == Upgrade::Adds && !document.contains(section.name, entry.key)) {
                document.setValue(section.name, entry.key, entry.value);
                changed = true;
            }
        }
    }
    // A false result tells ConfigFile::upgrade that nothing needs saving.
    return changed;
}

} // namespace DefaultConfig
