#include "config/ConfigFile.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

TEST(DefaultConfig, FileHasEveryLineInItsPlace)
{
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    const QByteArray bytes = dir.read("config.ini");
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 103); // 102 lines, each closed by CR LF
    EXPECT_EQ(lines.last(), QByteArray());
    EXPECT_EQ(bytes.count("\r\n"), 102);
    EXPECT_EQ(bytes.count('\n'), 102);

    // Line numbers from 1; the Funktionsaktivierung section has 31 keys.
    const std::pair<int, QByteArray> expected[] = {
        {1, "[Dateien]"},
        {2, ";Datei 1: Datenbank-Datei"},
        {3, ";Datei 2: Sicherungsdatei 1 f\xfcr Datenbank-Datei"},
        {9, ";Datei 8: Ausgabe-Geburtstagsliste bei \"Geburtstagsliste erstellen\""},
        {10, ";Datei 9: Ausgabe-Mail-CSV-Datei bei Maildatei-Export f\xfcr alle Datens\xe4tze"},
        {11, "Datei1=daten.kx"},
        {19, "Datei9=mail-datensaetze.csv"},
        {20, ""},
        {21, "[Header]"},
        {22, ";Trennzeichen beim Header ist immer | (auch nach letztem Feld ein | setzen)"},
        {23, "GroupBoxOben1=Datensatz|Anschrift|Privat|Gesch\xe4" "ftlich|"},
        {27, "Header2=Link (Datei/www)|Jahrestag|J-Tag in Check deakt.|Todestag|T-Tag in Check deakt.|22|23|24|25|26|27|"
             "28|29|30|"},
        {28, ""},
        {29, "[Funktionsaktivierung]"},
        {30, ";0=deaktiviert"},
        {31, "Datensicherung=1"},
        {60, "AnzeigeLebtage=1"},
        {61, "SpeichernAbfrageBeimBeenden=1"},
        {62, ""},
        {63, "[Trennzeichen]"},
        {64, "Trennzeichen1=|"},
        {66, "[Geburtstags-Check]"},
        {67, "AutostartCheck=1"},
        {68, "GrenzeTageDavor=10"},
        {69, "GrenzeTageDanach=4"},
        {71, "[Mail-Konfiguration]"},
        {72, "Name_Absender="},
        {76, "SMTP-Server-Port=25"},
        {81, "Thema=Happy Birthday"},
        {82, "Inhalt-Vorlage_1=Hallo [Vorname],||ALLES GUTE zu Deinem [Alter]. Geburtstag!||Viele liebe Gr\xfc\xdf" "e|X, "
             "Y und Z"},
        {87, "Externes-Standard-Mail-Programm=1"},
        {89, "[Sonstiges]"},
        {90, "SucheBeimTippen=0"},
        {91, "AusgeblendeteSpaltenImSuchergebnis="},
        {97, "FarbeLinks=rot|gruen|gelb|blau|silber|orange"},
        {98, "FarbeRechts=rot|gruen|gelb|blau|silber|orange"},
        {100, "[ListView]"},
        {101, ";Trennzeichen bei Spaltenbreite ist immer | (auch nach letztem Feld ein | setzen)"},
        {102, "Spaltenbreite=" + QByteArray("120|").repeated(30)},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(lines[number - 1], text + '\r') << "line " << number;

    const auto url = [&](int number) { return lines[number - 1]; };
    EXPECT_TRUE(url(93).startsWith("URLTelefonbuchStandardSuche=http://"));
    EXPECT_TRUE(url(93).endsWith("/?form_name=search_nat&kw=[Name]&ci=[Ort]\r"));
    EXPECT_TRUE(url(94).endsWith("/?form_name=search_inv&ph=[Tel]\r"));
    EXPECT_TRUE(url(95).endsWith("/maps?q=[Ort] [Strasse]\r"));
    EXPECT_TRUE(url(96).endsWith("/cgi-bin/regframe?3&PRG=citybild&LANG=de&PLZ=[PLZ]&PLZN=[Ort]\r"));
}

TEST(DefaultConfig, UpgradeAddsTheMissingKeysAndTouchesNothingElse)
{
    const QString old = QStringLiteral("[Dateien]\r\nDatei1=meine.kx\r\n\r\n[Funktionsaktivierung]\r\nInfo=0\r\n");
    IniDocument ini = IniDocument::fromText(old);
    ASSERT_TRUE(DefaultConfig::upgrade(ini));

    EXPECT_EQ(ini.value(u"Dateien", u"Datei1"), QStringLiteral("meine.kx"));
    EXPECT_EQ(ini.value(u"Dateien", u"Datei9"), QStringLiteral("mail-datensaetze.csv"));
    EXPECT_FALSE(ini.contains(u"Dateien", u"Datei2"));
    EXPECT_EQ(ini.value(u"Funktionsaktivierung", u"Info"), QStringLiteral("0"));
    EXPECT_EQ(ini.value(u"Funktionsaktivierung", u"SpeichernAbfrageBeimBeenden"), QStringLiteral("1"));
    EXPECT_TRUE(ini.contains(u"Header", u"Header2"));
    EXPECT_TRUE(ini.contains(u"Mail-Konfiguration", u"Inhalt-Vorlage_5"));
    EXPECT_TRUE(ini.contains(u"Mail-Konfiguration", u"Externes-Standard-Mail-Programm"));
    EXPECT_FALSE(ini.contains(u"Mail-Konfiguration", u"Thema"));
    EXPECT_TRUE(ini.contains(u"Sonstiges", u"FarbeRechts"));
    EXPECT_TRUE(ini.contains(u"ListView", u"Spaltenbreite"));
    EXPECT_FALSE(ini.contains(u"Trennzeichen", u"Trennzeichen1"));
    EXPECT_FALSE(ini.contains(u"Geburtstags-Check", u"AutostartCheck"));
    EXPECT_EQ(ini.lines().mid(0, 2), QStringList({"[Dateien]", "Datei1=meine.kx"}));

    EXPECT_FALSE(DefaultConfig::upgrade(ini)); // a second start adds nothing
}

TEST(DefaultConfig, UpgradeOfACurrentFileLeavesItByteForByte)
{
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    const QByteArray before = dir.read("config.ini");
    ASSERT_TRUE(ConfigFile::upgrade(dir.file("config.ini")));
    EXPECT_EQ(dir.read("config.ini"), before);
}
