/*
 * Checks the default configuration against a reviewed golden file and checks how upgrading fills
 * in missing keys. A newly created file must match the golden file byte for byte. Upgrading an old
 * or empty document must add the missing keys with the values of a new file and leave existing
 * lines alone. defaultValue must give each key's new-file value, whatever the case of the names.
 * entriesOf flattens lines into "section/key=value" strings, so that DefaultConfig::fileLines and
 * an upgraded document compare as plain lists.
 */
#include "config/DefaultConfig.h"
#include "config/ConfigFile.h"
#include "config/IniDocument.h"
#include "support/QtPrinters.h"
#include "support/TempDataDir.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The entries of a file as "section/key=value", in file order; comments, blank and section lines left out.
QStringList entriesOf(const QStringList& lines)
{
    QStringList entries;
    QString section;
    for (const QString& line : lines) {
        // A line opening with '[' sets the current section, and mid drops its first and last
        // character, so "[Dateien]" gives "Dateien". An entry before any section gets an empty
        // section, as "/key=value".
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (!line.startsWith(u';') && line.contains(u'='))
            entries.append(section + u'/' + line);
    }
    return entries;
}

} // namespace

TEST(DefaultConfig, FileIsTheReviewedOneByteForByte)
{
    // tests/data/default-config.ini is the file as reviewed line by line: Windows-1252, CR LF, 102 lines.
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    // Splitting only on '\n' leaves each '\r' at the end of its line, so the comparison checks the
    // CR LF endings as well as the text.
    const QList<QByteArray> lines = dir.read("config.ini").split('\n');
    QFile golden(QStringLiteral(KONTURA_TEST_DATA "/default-config.ini"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QList<QByteArray> expected = golden.readAll().split('\n');
    // The file has 102 lines, each ending in a line break, so it splits into 102 pieces plus an
    // empty last one: 103.
    ASSERT_EQ(expected.size(), 103);
    // The loop runs to the longer list, and value(i) gives an empty array past the end, so a
    // missing or extra line fails at its own line number.
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(lines.value(i), expected.value(i)) << "line " << i + 1;
}

TEST(DefaultConfig, UpgradeAddsTheMissingKeysAndTouchesNothingElse)
{
    // The old file has only Datei1 and Info, with CR LF endings and a blank line between its
    // sections.
    const QString old = QStringLiteral("[Dateien]\r\nDatei1=meine.kx\r\n\r\n[Funktionsaktivierung]\r\nInfo=0\r\n");
    IniDocument ini = IniDocument::fromText(old);
    ASSERT_TRUE(DefaultConfig::upgrade(ini));

    EXPECT_EQ(ini.value(u"Dateien", u"Datei1"), QStringLiteral("meine.kx"));
    // Datei9 is added with its new-file value while Datei2 to Datei8 stay absent, as the leftOut
    // list below spells out.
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
    // The existing lines stay first and unchanged; added keys go after them.
    EXPECT_EQ(ini.lines().mid(0, 2), QStringList({"[Dateien]", "Datei1=meine.kx"}));

    // upgrade returns whether it added anything, so a complete document gives false.
    EXPECT_FALSE(DefaultConfig::upgrade(ini)); // a second start adds nothing
}

TEST(DefaultConfig, UpgradeOfACurrentFileLeavesItByteForByte)
{
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    const QByteArray before = dir.read("config.ini");
    // ConfigFile::upgrade gives true here although nothing is missing, so its result means
    // success, not that keys were added.
    ASSERT_TRUE(ConfigFile::upgrade(dir.file("config.ini")));
    // The whole byte content is compared, so the encoding and the line endings must survive the
    // read and the rewrite.
    EXPECT_EQ(dir.read("config.ini"), before);
}

TEST(DefaultConfig, UpgradeOfAnEmptyFileAddsItsKeysInFileOrderWithTheValuesOfANewFile)
{
    // Every other key of a new file is added; these stay missing and so read as empty.
    const QStringList leftOut = {
        "Dateien/Datei1",
        "Dateien/Datei2",
        "Dateien/Datei3",
        "Dateien/Datei4",
        "Dateien/Datei5",
        "Dateien/Datei6",
        "Dateien/Datei7",
        "Dateien/Datei8",
        "Trennzeichen/Trennzeichen1",
        "Geburtstags-Check/AutostartCheck",
        "Geburtstags-Check/GrenzeTageDavor",
        "Geburtstags-Check/GrenzeTageDanach",
        "Mail-Konfiguration/Name_Absender",
        "Mail-Konfiguration/Mail-Adresse_Absender",
        "Mail-Konfiguration/Mail-Adressen_fuer_Antwort",
        "Mail-Konfiguration/SMTP-Server-Name",
        "Mail-Konfiguration/SMTP-Server-Port",
        "Mail-Konfiguration/Kontoname",
        "Mail-Konfiguration/Kennwort",
        "Mail-Konfiguration/Mail-Adressen_Kopie-Empfaenger",
        "Mail-Konfiguration/Mail-Adressen_Blindkopie-Empfaenger",
        "Mail-Konfiguration/Thema",
    };
    QStringList expected = entriesOf(DefaultConfig::fileLines());
    // section(u'=', 0, 0) cuts the value off, so "Dateien/Datei1=daten.kx" is looked up in leftOut
    // as "Dateien/Datei1".
    expected.removeIf([&leftOut](const QString& entry) { return leftOut.contains(entry.section(u'=', 0, 0)); });

    IniDocument ini;
    ASSERT_TRUE(DefaultConfig::upgrade(ini));
    // Comparing whole lists checks the order of the added entries and their values together.
    EXPECT_EQ(entriesOf(ini.lines()), expected);
}

TEST(DefaultConfig, DefaultValueIsTheValueOfANewFile)
{
    for (const QString& entry : entriesOf(DefaultConfig::fileLines())) {
        SCOPED_TRACE(entry.toStdString());
        // For "Dateien/Datei1=daten.kx" these give "Dateien", "Datei1" and "daten.kx". The value
        // is everything after the first '=', so a value that holds '=' stays whole.
        const QString section = entry.section(u'/', 0, 0);
        const QString key = entry.section(u'/', 1).section(u'=', 0, 0);
        const QString value = entry.section(u'=', 1);
        EXPECT_EQ(DefaultConfig::defaultValue(section, key), value);
        // Names match without regard to case, as in the file itself.
        EXPECT_EQ(DefaultConfig::defaultValue(section.toUpper(), key.toLower()), value);
    }
    // A key that exists only in another section gives a null QString, not that section's value.
    EXPECT_EQ(DefaultConfig::defaultValue("Dateien", "Header1"), QString()); // a key of another section
    EXPECT_EQ(DefaultConfig::defaultValue("Header", "Header3"), QString());
}
