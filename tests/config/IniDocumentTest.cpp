/*
 * Tests IniDocument, the line-preserving reader and writer behind the configuration file. Lookups
 * ignore case, only the first section of a given name counts, and values are cut to 2047
 * characters. Writes change only the line of the key, add missing keys after the last entry of
 * their section and add missing sections at the end. A value holding a line break is refused. A
 * saved file is Windows-1252 and readable only by its owner. After any series of writes, and in
 * copies, the answers must match a fresh parse of the same lines.
 */
#include "config/IniDocument.h"
#include "support/TempDataDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// As lines: 0 comment, 1 [Dateien], 2 Datei1, 3 the commented-out Datei2, 4 Datei2 with spaces, 5
// blank, 6 [Geburtstags-Check], 7 AutostartCheck, 8 blank, 9 [dateien], 10 Datei3. The final CR LF
// adds no empty line.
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
    // Spaces around the key and around the value are trimmed, so "Datei2 = mit Leerzeichen " reads
    // as "mit Leerzeichen".
    EXPECT_EQ(ini.value(u"Dateien", u"Datei2"), QStringLiteral("mit Leerzeichen"));
    // A line starting with ';' is a comment, not an entry whose key begins with ';'.
    EXPECT_FALSE(ini.value(u"Dateien", u";Datei2").has_value());
    // "[dateien]" names the same section as "[Dateien]" without regard to case, so its Datei3 is
    // never found.
    EXPECT_FALSE(ini.value(u"Dateien", u"Datei3").has_value()); // only the first section of a name counts
    EXPECT_FALSE(ini.value(u"Fehlt", u"Datei1").has_value());
}

TEST(IniDocument, ReadsAtMost2047Characters)
{
    const IniDocument ini = IniDocument::fromText(QStringLiteral("[A]\r\nlang=") + QString(10000, u'x') + QStringLiteral("\r\n"));
    // 10000 characters are written, and only the first 2047 come back.
    EXPECT_EQ(ini.value(u"A", u"lang")->size(), 2047);
}

TEST(IniDocument, WritingAKeyChangesOnlyItsLine)
{
    IniDocument ini = IniDocument::fromText(kSample);
    const QStringList before = ini.lines();
    // The names match without regard to case, but the line keeps its own spelling "AutostartCheck"
    // rather than the caller's "AutoStartCheck".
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
    // A missing section goes at the end, with a blank line before it.
    EXPECT_EQ(ini.lines().mid(ini.lines().size() - 3),
              QStringList({"", "[ListView]", "Spaltenbreite=120|"}));
    EXPECT_EQ(ini.value(u"listview", u"spaltenbreite"), QStringLiteral("120|"));
}

TEST(IniDocument, RefusesValuesThatWouldBreakIntoNewLines)
{
    IniDocument ini = IniDocument::fromText(kSample);
    EXPECT_FALSE(ini.setValue("Dateien", "Datei1", "x\r\n[Trennzeichen]\r\nTrennzeichen1=;"));
    // A refused write leaves every line as it was.
    EXPECT_EQ(ini.lines(), IniDocument::fromText(kSample).lines());
}

TEST(IniDocument, SavesForTheOwnerOnlyInWindows1252)
{
    TempDataDir dir;
    IniDocument ini;
    ini.setValue("Header", "GroupBoxOben1", QStringLiteral("Datensatz|Geschäftlich|"));
    ASSERT_TRUE(ini.save(dir.file("config.ini")));
    // A new document writes the section line and then the key, each ending in CR LF. The ä is
    // stored as the single Windows-1252 byte 0xE4.
    EXPECT_EQ(dir.read("config.ini"), QByteArray("[Header]\r\nGroupBoxOben1=Datensatz|Gesch\xe4" "ftlich|\r\n"));
    const auto perms = QFile::permissions(dir.file("config.ini"));
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // No group or other read or write bit may be set, since the file can hold passwords.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther));
}

TEST(IniDocument, AnswersAfterEachWriteAsAFreshReadOfItsLines)
{
    // Questions and writes interleaved as the start and the configuration dialog make them; after each
    // write every answer must be what a document read anew from the same lines gives.
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"Dateien", "Datei1", "neu.kx"},   // in place
        {"DATEIEN", "Datei9", "mail.csv"}, // added to the first section, the lines below move
        {"Geburtstags-Check", "GrenzeTageDavor", "7"},
        {"Dateien", "Datei3", "dritte"}, // added to the first [Dateien], not the second
        {"Neu", "Eins", "1"},            // a new section at the end
        {"Neu", "Zwei", "2"},
        {"Dateien", "[a", "]"}, // an entry that its value turns into a section line
        {"Dateien", "[b", "x"},
        {"Geburtstags-Check", "[b", "]=y"},
        {"Neu", "[c]", "z"}, // an added entry that reads as a section line
        {"Dateien", "Datei1", "wieder"},
    };
    const char* const sections[] = {"Dateien", "dateien", "Geburtstags-Check", "Neu", "a", "b", "c", "Fehlt"};
    const char* const keys[] = {"Datei1", "Datei2", "Datei3", "Datei9", "AutostartCheck", "GrenzeTageDavor", "Eins",
                                "Zwei",   "[a",     "[b",     "[c]",    "Fehlt"};
    IniDocument ini = IniDocument::fromText(kSample);
    for (const auto& w : writes) {
        for (const char* section : sections)
            ini.value(QString::fromLatin1(section), u"Datei1"); // the index is made before the writes
        ASSERT_TRUE(ini.setValue(w.section, w.key, w.value));
        // A document built from the same lines is the reference, whatever the parser makes of odd
        // lines.
        const IniDocument fresh(ini.lines());
        for (const char* section : sections) {
            for (const char* key : keys) {
                EXPECT_EQ(ini.value(QString::fromLatin1(section), QString::fromLatin1(key)),
                          fresh.value(QString::fromLatin1(section), QString::fromLatin1(key)))
                    << "after " << w.section << "/" << w.key << ": " << section << "/" << key;
            }
        }
        // The written section may differ in case from the names in the section list, as with
        // "DATEIEN", so it is checked on its own.
        EXPECT_EQ(ini.value(QString::fromLatin1(w.section), QString::fromLatin1(w.key)),
                  fresh.value(QString::fromLatin1(w.section), QString::fromLatin1(w.key)));
    }
    EXPECT_EQ(ini.value(u"Dateien", u"Datei1"), QStringLiteral("wieder"));
    EXPECT_EQ(ini.value(u"Neu", u"Zwei"), QStringLiteral("2"));
    // Datei3 was added to the first [Dateien], so its value shadows the one in "[dateien]".
    EXPECT_EQ(ini.value(u"Dateien", u"Datei3"), QStringLiteral("dritte")); // not the second section's
}

TEST(IniDocument, ACopyAnswersForItsOwnLines)
{
    IniDocument original = IniDocument::fromText(kSample);
    // The query builds the original's index before the copy is made.
    ASSERT_EQ(original.value(u"Dateien", u"Datei1"), QStringLiteral("daten.kx"));
    IniDocument copy = original;
    ASSERT_TRUE(copy.setValue("Dateien", "Datei1", "kopie.kx"));
    ASSERT_TRUE(copy.setValue("Dateien", "Datei0", "neu"));
    // Writes to the copy, both in place and added, must not show in the original's lines or index.
    EXPECT_EQ(original.value(u"Dateien", u"Datei1"), QStringLiteral("daten.kx"));
    EXPECT_FALSE(original.value(u"Dateien", u"Datei0").has_value());
    EXPECT_EQ(copy.value(u"Dateien", u"Datei1"), QStringLiteral("kopie.kx"));
    // Assignment replaces the lines and the answers together, so the added Datei0 is now found.
    original = copy;
    EXPECT_EQ(original.value(u"Dateien", u"Datei0"), QStringLiteral("neu"));
}
