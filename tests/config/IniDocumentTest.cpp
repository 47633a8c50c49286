#include "config/IniDocument.h"
#include "support/TempDataDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(
    "; Kommentar oben\r\n"
    "[Dateien]\r\n"
    "Datei1=daten.kx\r\n"
    ";Datei2=auskommentiert\r\n"
    "Datei2 = mit Leerzeichen \r\n"
    "\r\n"
    "[Geburtstags-Check]\r\n"
    "AutostartCheck=1\r\n"
    "\r\n"
    "[dateien]\r\n"
    "Datei3=zweiter Abschnitt\r\n");

} // namespace

TEST(IniDocument, MatchesNamesWithoutRegardToCase)
{
    const IniDocument ini = IniDocument::fromText(kSample);
    EXPECT_EQ(ini.value(u"DATEIEN", u"datei1"), QStringLiteral("daten.kx"));
    EXPECT_EQ(ini.value(u"Geburtstags-Check", u"Autostartcheck"), QStringLiteral("1"));
    EXPECT_EQ(ini.value(u"Dateien", u"Datei2"), QStringLiteral("mit Leerzeichen"));
    EXPECT_FALSE(ini.value(u"Dateien", u";Datei2").has_value());
    EXPECT_FALSE(ini.value(u"Dateien", u"Datei3").has_value()); // only the first section of a name counts
    EXPECT_FALSE(ini.value(u"Fehlt", u"Datei1").has_value());
}

TEST(IniDocument, ReadsAtMost2047Characters)
{
    const IniDocument ini = IniDocument::fromText(QStringLiteral("[A]\r\nlang=") + QString(10000, u'x') + QStringLiteral("\r\n"));
    EXPECT_EQ(ini.value(u"A", u"lang")->size(), 2047);
}

TEST(IniDocument, WritingAKeyChangesOnlyItsLine)
{
    IniDocument ini = IniDocument::fromText(kSample);
    const QStringList before = ini.lines();
    ASSERT_TRUE(ini.setValue("geburtstags-check", "AutoStartCheck", "0"));
    QStringList expected = before;
    expected[7] = QStringLiteral("AutostartCheck=0");
    EXPECT_EQ(ini.lines(), expected);
}

TEST(IniDocument, AddsMissingKeysToTheirSectionAndMissingSectionsAtTheEnd)
{
    IniDocument ini = IniDocument::fromText(kSample);
    ASSERT_TRUE(ini.setValue("Dateien", "Datei9", "mail.csv"));
    EXPECT_EQ(ini.lines()[5], QStringLiteral("Datei9=mail.csv")); // after the last entry, before the blank line
    EXPECT_EQ(ini.lines()[6], QString());
    ASSERT_TRUE(ini.setValue("ListView", "Spaltenbreite", "120|"));
    EXPECT_EQ(ini.lines().mid(ini.lines().size() - 3),
              QStringList({"", "[ListView]", "Spaltenbreite=120|"}));
    EXPECT_EQ(ini.value(u"listview", u"spaltenbreite"), QStringLiteral("120|"));
}

TEST(IniDocument, RefusesValuesThatWouldBreakIntoNewLines)
{
    IniDocument ini = IniDocument::fromText(kSample);
    EXPECT_FALSE(ini.setValue("Dateien", "Datei1", "x\r\n[Trennzeichen]\r\nTrennzeichen1=;"));
    EXPECT_EQ(ini.lines(), IniDocument::fromText(kSample).lines());
}

TEST(IniDocument, SavesForTheOwnerOnlyInWindows1252)
{
    TempDataDir dir;
    IniDocument ini;
    ini.setValue("Header", "GroupBoxOben1", QStringLiteral("Datensatz|Geschäftlich|"));
    ASSERT_TRUE(ini.save(dir.file("config.ini")));
    EXPECT_EQ(dir.read("config.ini"), QByteArray("[Header]\r\nGroupBoxOben1=Datensatz|Gesch\xe4" "ftlich|\r\n"));
    const auto perms = QFile::permissions(dir.file("config.ini"));
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther));
}
