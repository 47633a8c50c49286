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
    Skips
};

struct Entry
{
    QString key;
    QString value;
    Upgrade upgrade = Upgrade::Adds;
};

struct Section
{
    QString name;
    QStringList comments; // between the section line and the first entry
    QList<Entry> entries;
};

// config.ini as the program creates it, in file order; the upgrade adds keys in this order too.
const QList<Section>& sections()
{
    using namespace ConfigKeys;
    using enum Upgrade;
    static const QList<Section> table = {
        {Dateien,
         {
             ";Datei 1: Datenbank-Datei",
             ";Datei 2: Sicherungsdatei 1 für Datenbank-Datei",
             ";Datei 3: Sicherungsdatei 2 für Datenbank-Datei",
             ";Datei 4: Sicherungsdatei 3 für Datenbank-Datei",
             ";Datei 5: Ausgabe-Textdatei bei Textdatei-Export für einzelnen Datensatz",
             ";Datei 6: Ausgabe-Textdatei bei Textdatei-Export für alle Datensätze",
             ";Datei 7: Ausgabe-Webdatei bei Webdatei-Export für alle Datensätze",
             ";Datei 8: Ausgabe-Geburtstagsliste bei \"Geburtstagsliste erstellen\"",
             ";Datei 9: Ausgabe-Mail-CSV-Datei bei Maildatei-Export für alle Datensätze",
         },
         {
             {datei(1), "daten.kx", Skips},
             {datei(2), "daten1.bak", Skips},
             {datei(3), "daten2.bak", Skips},
             {datei(4), "daten3.bak", Skips},
             {datei(5), "export-datensatz.txt", Skips},
             {datei(6), "export-datensaetze.txt", Skips},
             {datei(7), "export-datensaetze.htm", Skips},
             {datei(8), "geburtstagsliste.txt", Skips},
             {datei(9), "mail-datensaetze.csv"},
         }},
        {Header,
         {";Trennzeichen beim Header ist immer | (auch nach letztem Feld ein | setzen)"},
         {
             {"GroupBoxOben1", "Datensatz|Anschrift|Privat|Geschäftlich|"},
             {"BeschreibungOben1",
              "Nachname/Firma:|Vorname:|Straße:|PLZ:|Wohnort:|Telefon:|Mobil:|Fax:|E-Mail:|Telefon:|Mobil:|Fax:|"
              "E-Mail:|Geburtstag:|Sonstiges:|in Geb.-Check deaktiviert|"},
             {"BeschreibungOben2",
              "Link (Datei/www):|Jahrestag:|in Geb.-Check deaktiviert|Todestag:|in Geb.-Check deaktiviert|Feld 22:|"
              "Feld 23:|Feld 24:|Feld 25:|Feld 26:|Feld 27:|Feld 28:|Feld 29:|Feld 30:|"},
             {"Header1", "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort|Telefon (privat)|Mobil (privat)|Fax (privat)|"
                         "E-Mail (privat)|Telefon (gesch.)|Mobil (gesch.)|Fax (gesch.)|E-Mail (gesch.)|Geburtstag|"
                         "Sonstiges|G-Tag in Check deakt.|"},
             {"Header2", "Link (Datei/www)|Jahrestag|J-Tag in Check deakt.|Todestag|T-Tag in Check deakt.|22|23|24|"
                         "25|26|27|28|29|30|"},
         }},
        {Funktionsaktivierung,
         {";0=deaktiviert"},
         {
             {FeatureKey::Datensicherung, "1"},
             {FeatureKey::Datenwiederherstellung, "1"},
             {FeatureKey::DatensatzExportTXT, "1"},
             {FeatureKey::DatensatzDrucken, "1"},
             {FeatureKey::DatensatzCache, "1"},
             {FeatureKey::DatensatzCacheAdresse, "1"},
             {FeatureKey::DatensatzEMail, "1"},
             {FeatureKey::DatensatzTelefonbuchSuche, "1"},
             {FeatureKey::DatensatzKarte, "1"},
             {FeatureKey::DatensatzWetter, "1"},
             {FeatureKey::DateiverknuepfungOeffnen, "1"},
             {FeatureKey::DateiverknuepfungAendern, "1"},
             {FeatureKey::DatensatzlisteAbspeichern, "1"},
             {FeatureKey::DatensatzlisteNeu, "1"},
             {FeatureKey::DatensatzlisteKopieren, "1"},
             {FeatureKey::DatensatzlisteLoeschen, "1"},
             {FeatureKey::DatensatzlisteDrucken, "1"},
             {FeatureKey::DatensatzlisteExportTXT, "1"},
             {FeatureKey::DatensatzlisteExportXLS, "1"},
             {FeatureKey::DatensatzlisteExportHTM, "1"},
             {FeatureKey::DatensatzlisteExportCSV, "1"},
             {FeatureKey::DatensatzlisteImportCSV, "1"},
             {FeatureKey::DatensatzlisteSuchen, "1"},
             {FeatureKey::GeburtstagsCheck, "1"},
             {FeatureKey::GeburtstagsListe, "1"},
             {FeatureKey::EinstellungenKonfiguration, "1"},
             {FeatureKey::Info, "1"},
             {FeatureKey::Anleitung, "1"},
             {FeatureKey::GeburtstagsEMailSchreiben, "1"},
             {FeatureKey::AnzeigeLebtage, "1"},
             {FeatureKey::SpeichernAbfrageBeimBeenden, "1"},
         }},
        {Trennzeichen, {}, {{Trennzeichen1, "|", Skips}}},
        {GeburtstagsCheck,
         {},
         {
             {"AutostartCheck", "1", Skips},
             {"GrenzeTageDavor", "10", Skips},
             {"GrenzeTageDanach", "4", Skips},
         }},
        {MailKonfiguration,
         {},
         {
             {"Name_Absender", "", Skips},
             {"Mail-Adresse_Absender", "", Skips},
             {"Mail-Adressen_fuer_Antwort", "", Skips},
             {"SMTP-Server-Name", "", Skips},
             {"SMTP-Server-Port", "25", Skips},
             {"Kontoname", "", Skips},
             {"Kennwort", "", Skips},
             {"Mail-Adressen_Kopie-Empfaenger", "", Skips},
             {"Mail-Adressen_Blindkopie-Empfaenger", "", Skips},
             {"Thema", "Happy Birthday", Skips},
             {"Inhalt-Vorlage_1",
              "Hallo [Vorname],||ALLES GUTE zu Deinem [Alter]. Geburtstag!||Viele liebe Grüße|X, Y und Z"},
             {"Inhalt-Vorlage_2",
              "Hi [Vorname],||ALLES GUTE zu deinem Geburtstag.||Ich hoffe Dir geht es gut.||Viele Grüße|X, Y und Z"},
             {"Inhalt-Vorlage_3", "Hi [Vorname],||man wird nicht älter sondern besser!||ALLES GUTE zu deinem "
                                  "Geburtstag.||Viele Grüße|X, Y und Z"},
             {"Inhalt-Vorlage_4", "Hi [Vorname],||sollte Dich jemand alt nennen, dann schlag ihn mit Deinem Stock "
                                  "und wirf ihm Dein Gebiss hinterher! Alles Gute zum Geburtstag!||Viele Grüße|X, Y "
                                  "und Z"},
             {"Inhalt-Vorlage_5", "Hallo [Vorname],||vorne grau und hinten kahl, ach die Jugend war einmal. Doch was "
                                  "nützt denn das Gewimmer, alter Freund es wird noch schlimmer.||ALLES GUTE zu "
                                  "deinem Geburtstag.||Viele Grüße|X, Y und Z"},
             {"Externes-Standard-Mail-Programm", "1"},
         }},
        {Sonstiges,
         {},
         {
             {"SucheBeimTippen", "0"},
             {"AusgeblendeteSpaltenImSuchergebnis", ""},
             {"Debug", "0"},
             {"URLTelefonbuchStandardSuche", "http://www.dasoertliche.de/?form_name=search_nat&kw=[Name]&ci=[Ort]"},
             {"URLTelefonbuchRueckwaertsSuche", "http://www.dasoertliche.de/?form_name=search_inv&ph=[Tel]"},
             {"URLKarte", "http://maps.google.de/maps?q=[Ort] [Strasse]"},
             {"URLWetter", "http://www.wetteronline.de/cgi-bin/regframe?3&PRG=citybild&LANG=de&PLZ=[PLZ]&PLZN=[Ort]"},
             {"FarbeLinks", "rot|gruen|gelb|blau|silber|orange"},
             {"FarbeRechts", "rot|gruen|gelb|blau|silber|orange"},
         }},
        {ListView,
         {";Trennzeichen bei Spaltenbreite ist immer | (auch nach letztem Feld ein | setzen)"},
         {{Spaltenbreite, QStringLiteral("120|").repeated(30)}}},
    };
    return table;
}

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

QString lower(const QString& section, const QString& key)
{
    return section.toLower() + u'/' + key.toLower();
}

} // namespace

namespace ConfigKeys {

const QStringList& headerKeys()
{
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
            if (entry.upgrade == Upgrade::Adds && !document.contains(section.name, entry.key)) {
                document.setValue(section.name, entry.key, entry.value);
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace DefaultConfig
