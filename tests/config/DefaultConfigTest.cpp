#include "config/ConfigFile.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "support/TempDataDir.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

TEST(DefaultConfig, FileIsTheReviewedOneByteForByte)
{
    // tests/data/default-config.ini is the file as reviewed line by line: Windows-1252, CR LF, 102 lines.
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    const QList<QByteArray> lines = dir.read("config.ini").split('\n');
    QFile golden(QStringLiteral(KONTURA_TEST_DATA "/default-config.ini"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QList<QByteArray> expected = golden.readAll().split('\n');
    ASSERT_EQ(expected.size(), 103);
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(lines.value(i), expected.value(i)) << "line " << i + 1;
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
