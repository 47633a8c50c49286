#include "DefaultConfig.h"

#include "ConfigKeys.h"
#include "IniDocument.h"

#include <QHash>

namespace ConfigKeys {

const QStringList& headerKeys()
{
    static const QStringList keys = {"GroupBoxOben1", "BeschreibungOben1", "BeschreibungOben2", "Header1", "Header2"};
    return keys;
}

const QStringList& featureKeys()
{
    static const QStringList keys = {
        FeatureKey::Datensicherung,
        FeatureKey::Datenwiederherstellung,
        FeatureKey::DatensatzExportTXT,
        FeatureKey::DatensatzDrucken,
        FeatureKey::DatensatzCache,
        FeatureKey::DatensatzCacheAdresse,
        FeatureKey::DatensatzEMail,
        FeatureKey::DatensatzTelefonbuchSuche,
        FeatureKey::DatensatzKarte,
        FeatureKey::DatensatzWetter,
        FeatureKey::DateiverknuepfungOeffnen,
        FeatureKey::DateiverknuepfungAendern,
        FeatureKey::DatensatzlisteAbspeichern,
        FeatureKey::DatensatzlisteNeu,
        FeatureKey::DatensatzlisteKopieren,
        FeatureKey::DatensatzlisteLoeschen,
        FeatureKey::DatensatzlisteDrucken,
        FeatureKey::DatensatzlisteExportTXT,
        FeatureKey::DatensatzlisteExportXLS,
        FeatureKey::DatensatzlisteExportHTM,
        FeatureKey::DatensatzlisteExportCSV,
        FeatureKey::DatensatzlisteImportCSV,
        FeatureKey::DatensatzlisteSuchen,
        FeatureKey::GeburtstagsCheck,
        FeatureKey::GeburtstagsListe,
        FeatureKey::EinstellungenKonfiguration,
        FeatureKey::Info,
        FeatureKey::Anleitung,
        FeatureKey::GeburtstagsEMailSchreiben,
        FeatureKey::AnzeigeLebtage,
        FeatureKey::SpeichernAbfrageBeimBeenden,
    };
    return keys;
}

const QStringList& mailKeys()
{
    static const QStringList keys = {
        "Name_Absender",
        "Mail-Adresse_Absender",
        "Mail-Adressen_fuer_Antwort",
        "SMTP-Server-Name",
        "SMTP-Server-Port",
        "Kontoname",
        "Kennwort",
        "Mail-Adressen_Kopie-Empfaenger",
        "Mail-Adressen_Blindkopie-Empfaenger",
        "Thema",
        "Inhalt-Vorlage_1",
        "Inhalt-Vorlage_2",
        "Inhalt-Vorlage_3",
        "Inhalt-Vorlage_4",
        "Inhalt-Vorlage_5",
        "Externes-Standard-Mail-Programm",
    };
    return keys;
}

const QStringList& miscKeys()
{
    static const QStringList keys = {
        "SucheBeimTippen",
        "AusgeblendeteSpaltenImSuchergebnis",
        "Debug",
        "URLTelefonbuchStandardSuche",
        "URLTelefonbuchRueckwaertsSuche",
        "URLKarte",
        "URLWetter",
        "FarbeLinks",
        "FarbeRechts",
    };
    return keys;
}

} // namespace ConfigKeys

namespace DefaultConfig {

namespace {

QString lower(const QString& section, const QString& key)
{
    return section.toLower() + u'/' + key.toLower();
}

const QHash<QString, QString>& defaults()
{
    using namespace ConfigKeys;
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QStringList files = {"daten.kx",
                                   "daten1.bak",
                                   "daten2.bak",
                                   "daten3.bak",
                                   "export-datensatz.txt",
                                   "export-datensaetze.txt",
                                   "export-datensaetze.htm",
                                   "geburtstagsliste.txt",
                                   "mail-datensaetze.csv"};
        for (int n = 1; n <= 9; ++n)
            t.insert(lower(Dateien, datei(n)), files[n - 1]);

        const QStringList headers = {
            "Datensatz|Anschrift|Privat|Geschäftlich|",
            "Nachname/Firma:|Vorname:|Straße:|PLZ:|Wohnort:|Telefon:|Mobil:|Fax:|E-Mail:|Telefon:|Mobil:|Fax:|"
            "E-Mail:|Geburtstag:|Sonstiges:|in Geb.-Check deaktiviert|",
            "Link (Datei/www):|Jahrestag:|in Geb.-Check deaktiviert|Todestag:|in Geb.-Check deaktiviert|Feld 22:|"
            "Feld 23:|Feld 24:|Feld 25:|Feld 26:|Feld 27:|Feld 28:|Feld 29:|Feld 30:|",
            "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort|Telefon (privat)|Mobil (privat)|Fax (privat)|E-Mail (privat)|"
            "Telefon (gesch.)|Mobil (gesch.)|Fax (gesch.)|E-Mail (gesch.)|Geburtstag|Sonstiges|G-Tag in Check deakt.|",
            "Link (Datei/www)|Jahrestag|J-Tag in Check deakt.|Todestag|T-Tag in Check "
            "deakt.|22|23|24|25|26|27|28|29|30|",
        };
        for (int i = 0; i < headerKeys().size(); ++i)
            t.insert(lower(Header, headerKeys()[i]), headers[i]);

        for (const QString& key : featureKeys())
            t.insert(lower(Funktionsaktivierung, key), QStringLiteral("1"));

        t.insert(lower(Trennzeichen, Trennzeichen1), QStringLiteral("|"));
        t.insert(lower(GeburtstagsCheck, "AutostartCheck"), QStringLiteral("1"));
        t.insert(lower(GeburtstagsCheck, "GrenzeTageDavor"), QStringLiteral("10"));
        t.insert(lower(GeburtstagsCheck, "GrenzeTageDanach"), QStringLiteral("4"));

        const QStringList mail = {
            "",
            "",
            "",
            "",
            "25",
            "",
            "",
            "",
            "",
            "Happy Birthday",
            "Hallo [Vorname],||ALLES GUTE zu Deinem [Alter]. Geburtstag!||Viele liebe Grüße|X, Y und Z",
            "Hi [Vorname],||ALLES GUTE zu deinem Geburtstag.||Ich hoffe Dir geht es gut.||Viele Grüße|X, Y und Z",
            "Hi [Vorname],||man wird nicht älter sondern besser!||ALLES GUTE zu deinem Geburtstag.||Viele Grüße|X, Y "
            "und Z",
            "Hi [Vorname],||sollte Dich jemand alt nennen, dann schlag ihn mit Deinem Stock und wirf ihm Dein Gebiss "
            "hinterher! Alles Gute zum Geburtstag!||Viele Grüße|X, Y und Z",
            "Hallo [Vorname],||vorne grau und hinten kahl, ach die Jugend war einmal. Doch was nützt denn das "
            "Gewimmer, alter Freund es wird noch schlimmer.||ALLES GUTE zu deinem Geburtstag.||Viele Grüße|X, Y und Z",
            "1",
        };
        for (int i = 0; i < mailKeys().size(); ++i)
            t.insert(lower(MailKonfiguration, mailKeys()[i]), mail[i]);

        const QString colours = QStringLiteral("rot|gruen|gelb|blau|silber|orange");
        const QStringList misc = {
            "0",
            "",
            "0",
            "http://www.dasoertliche.de/?form_name=search_nat&kw=[Name]&ci=[Ort]",
            "http://www.dasoertliche.de/?form_name=search_inv&ph=[Tel]",
            "http://maps.google.de/maps?q=[Ort] [Strasse]",
            "http://www.wetteronline.de/cgi-bin/regframe?3&PRG=citybild&LANG=de&PLZ=[PLZ]&PLZN=[Ort]",
            colours,
            colours,
        };
        for (int i = 0; i < miscKeys().size(); ++i)
            t.insert(lower(Sonstiges, miscKeys()[i]), misc[i]);

        t.insert(lower(ListView, Spaltenbreite), QStringLiteral("120|").repeated(30));
        return t;
    }();
    return table;
}

} // namespace

QString defaultValue(const QString& section, const QString& key)
{
    return defaults().value(lower(section, key));
}

QStringList fileLines()
{
    using namespace ConfigKeys;
    QStringList lines;
    auto entry = [&lines](const QString& section, const QString& key) {
        lines.append(key + u'=' + defaultValue(section, key));
    };

    lines << u'[' + Dateien + u']' << ";Datei 1: Datenbank-Datei"
          << ";Datei 2: Sicherungsdatei 1 für Datenbank-Datei"
          << ";Datei 3: Sicherungsdatei 2 für Datenbank-Datei"
          << ";Datei 4: Sicherungsdatei 3 für Datenbank-Datei"
          << ";Datei 5: Ausgabe-Textdatei bei Textdatei-Export für einzelnen Datensatz"
          << ";Datei 6: Ausgabe-Textdatei bei Textdatei-Export für alle Datensätze"
          << ";Datei 7: Ausgabe-Webdatei bei Webdatei-Export für alle Datensätze"
          << ";Datei 8: Ausgabe-Geburtstagsliste bei \"Geburtstagsliste erstellen\""
          << ";Datei 9: Ausgabe-Mail-CSV-Datei bei Maildatei-Export für alle Datensätze";
    for (int n = 1; n <= 9; ++n)
        entry(Dateien, datei(n));
    lines << QString();

    lines << u'[' + Header + u']' << ";Trennzeichen beim Header ist immer | (auch nach letztem Feld ein | setzen)";
    for (const QString& key : headerKeys())
        entry(Header, key);
    lines << QString();

    lines << u'[' + Funktionsaktivierung + u']' << ";0=deaktiviert";
    for (const QString& key : featureKeys())
        entry(Funktionsaktivierung, key);
    lines << QString();

    lines << u'[' + Trennzeichen + u']';
    entry(Trennzeichen, Trennzeichen1);
    lines << QString();

    lines << u'[' + GeburtstagsCheck + u']';
    for (const char* key : {"AutostartCheck", "GrenzeTageDavor", "GrenzeTageDanach"})
        entry(GeburtstagsCheck, QString::fromLatin1(key));
    lines << QString();

    lines << u'[' + MailKonfiguration + u']';
    for (const QString& key : mailKeys())
        entry(MailKonfiguration, key);
    lines << QString();

    lines << u'[' + Sonstiges + u']';
    for (const QString& key : miscKeys())
        entry(Sonstiges, key);
    lines << QString();

    lines << u'[' + ListView + u']'
          << ";Trennzeichen bei Spaltenbreite ist immer | (auch nach letztem Feld ein | setzen)";
    entry(ListView, Spaltenbreite);
    return lines;
}

bool upgrade(IniDocument& document)
{
    using namespace ConfigKeys;
    QList<std::pair<QString, QString>> keys;
    keys.append({Dateien, datei(9)});
    for (const QString& key : headerKeys())
        keys.append({Header, key});
    for (const QString& key : featureKeys())
        keys.append({Funktionsaktivierung, key});
    for (int n = 1; n <= 5; ++n)
        keys.append({MailKonfiguration, QStringLiteral("Inhalt-Vorlage_%1").arg(n)});
    keys.append({MailKonfiguration, QStringLiteral("Externes-Standard-Mail-Programm")});
    for (const QString& key : miscKeys())
        keys.append({Sonstiges, key});
    keys.append({ListView, Spaltenbreite});

    bool changed = false;
    for (const auto& [section, key] : keys) {
        if (!document.contains(section, key)) {
            document.setValue(section, key, defaultValue(section, key));
            changed = true;
        }
    }
    return changed;
}

} // namespace DefaultConfig
