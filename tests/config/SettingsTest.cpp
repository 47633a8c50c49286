/*
 * Tests Settings::read, which turns an IniDocument into typed settings. It covers the values of a
 * new file and the reading rule of each key: switches, numbers, the separator, colours, hidden
 * columns, captions, widths and scrambled passwords. It also covers keys that are missing after an
 * upgrade, the stricter re-read of the mail program switch and the optional CardDAV section.
 * readWith starts from the lines of a new file and applies changes through setValue, so each test
 * states only its differences. PrintTo lets gtest print CardDavSettings when a comparison fails.
 */
#include "config/Settings.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "config/PasswordScrambler.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The default file with some values replaced.
Settings readWith(const QList<std::tuple<QString, QString, QString>>& changes)
{
    IniDocument ini(DefaultConfig::fileLines());
    for (const auto& [section, key, value] : changes)
        EXPECT_TRUE(ini.setValue(section, key, value));
    return Settings::read(ini);
}

} // namespace

// Found by gtest through the argument's namespace, so that a failed comparison shows the values.
static void PrintTo(const CardDavSettings& dav, std::ostream* os)
{
    *os << "{" << dav.serverUrl.toStdString() << ", " << dav.user.toStdString() << ", " << dav.password.toStdString()
        << ", " << dav.automatic << "}";
}

TEST(Settings, DefaultsAsCreated)
{
    const Settings s = readWith({});
    EXPECT_EQ(s.files.first(), QStringLiteral("daten.kx"));
    EXPECT_EQ(s.separator, u'|');
    EXPECT_TRUE(s.autostartCheck);
    EXPECT_EQ(s.daysBefore, 10);
    EXPECT_EQ(s.daysAfter, 4);
    EXPECT_TRUE(s.askSaveOnExit);
    EXPECT_TRUE(s.mail.useExternalMailProgram);
    EXPECT_EQ(s.mail.subject, QStringLiteral("Happy Birthday"));
    EXPECT_EQ(s.mail.templates.size(), 5);
    EXPECT_EQ(s.columnCaptions()[0], QStringLiteral("Nachname/Firma"));
    // Caption 29 of 30 is "30": a column whose default caption is its own number.
    EXPECT_EQ(s.columnCaptions()[29], QStringLiteral("30"));
    EXPECT_EQ(s.fieldLabels()[2], QStringLiteral("Straße:"));
    EXPECT_EQ(s.colourLeft, (Rgb{255, 255, 0}));
    EXPECT_EQ(s.colourRight, (Rgb{255, 128, 0}));
    // 30 columns, each with the width 120.
    EXPECT_EQ(s.columnWidths, QList<std::optional<int>>(30, 120));
}

TEST(Settings, ReadsValuesByTheirOwnRules)
{
    const Settings s = readWith({
        {"Geburtstags-Check", "AutostartCheck", "ja"},
        {"Geburtstags-Check", "GrenzeTageDavor", "22"},
        {"Geburtstags-Check", "GrenzeTageDanach", "vier"},
        {"Trennzeichen", "Trennzeichen1", ";x"},
        {"Funktionsaktivierung", "Info", "nein"},
        {"Funktionsaktivierung", "Anleitung", "0"},
        {"Funktionsaktivierung", "SpeichernAbfrageBeimBeenden", "0"},
        {"Mail-Konfiguration", "Externes-Standard-Mail-Programm", "2"},
        {"Mail-Konfiguration", "Kennwort", PasswordScrambler::scrambleText("geheim")},
        {"Sonstiges", "FarbeLinks", "Blau"},
        {"Sonstiges", "FarbeRechts", "hellblau"},
        {"Sonstiges", "AusgeblendeteSpaltenImSuchergebnis", "3, 31,x,0,30"},
        {"Sonstiges", "SucheBeimTippen", "1"},
        {"Header", "Header1", "Name|Vorname|"},
        {"Header", "Header2", ""},
        {"ListView", "Spaltenbreite", "80|breit||200"},
    });
    // "ja" is no accepted switch value, so the autostart check reads as off.
    EXPECT_FALSE(s.autostartCheck);
    EXPECT_EQ(s.daysBefore, 22);
    EXPECT_EQ(s.daysBeforeText, QStringLiteral("22"));
    // "vier" is not a number, so daysAfter keeps 4 while daysBeforeText keeps the raw text of its
    // own key.
    EXPECT_EQ(s.daysAfter, 4);
    // Only the first character of ";x" is the separator.
    EXPECT_EQ(s.separator, u';');
    // Info stays enabled with "nein", and featureEnabled matches "anleitung" to Anleitung without
    // regard to case.
    EXPECT_TRUE(s.featureEnabled("Info"));
    EXPECT_FALSE(s.featureEnabled("anleitung"));
    EXPECT_FALSE(s.askSaveOnExit);
    EXPECT_TRUE(s.mail.useExternalMailProgram); // at start anything but "0" is on
    EXPECT_EQ(s.mail.password, QStringLiteral("geheim"));
    // "Blau" gives blue, while the unknown "hellblau" keeps the default orange 255, 128, 0.
    EXPECT_EQ(s.colourLeft, (Rgb{0, 0, 255}));
    EXPECT_EQ(s.colourRight, (Rgb{255, 128, 0}));
    // From "3, 31,x,0,30" only 3 and 30 survive: 31 and 0 fall outside 1 to 30, and "x" is no
    // number.
    EXPECT_EQ(s.hiddenSearchColumns, QList<int>({3, 30}));
    EXPECT_TRUE(s.searchAsYouType);

    const QStringList captions = s.columnCaptions();
    // Header1 names only two captions, and the third is empty rather than its default.
    EXPECT_EQ(captions.mid(0, 3), QStringList({"Name", "Vorname", ""}));
    EXPECT_EQ(captions[16], QStringLiteral("Link (Datei/www)")); // empty Header2 takes its default

    EXPECT_EQ(s.columnWidths[0], 80);
    EXPECT_FALSE(s.columnWidths[1].has_value()); // not a number: the column keeps its width
    EXPECT_FALSE(s.columnWidths[2].has_value());
    // An item counts only when a '|' closes it, so "80|breit||200" yields 80, no number, no number
    // and then nothing.
    EXPECT_EQ(s.columnWidths[3], std::nullopt); // "200" has no closing bar, so it is no item
    EXPECT_EQ(s.columnWidthsText, QStringLiteral("80|breit||200"));
}

TEST(Settings, MissingKeysReadAsEmpty)
{
    IniDocument ini = IniDocument::fromText(u"[Dateien]\r\nDatei1=daten.kx\r\n");
    // The upgrade leaves the keys of the leftOut list missing, so they read as empty.
    DefaultConfig::upgrade(ini);
    const Settings s = Settings::read(ini);
    EXPECT_EQ(s.separator, u'|');
    // An empty AutostartCheck is off, yet the missing day limits still read as 10 and 4.
    EXPECT_FALSE(s.autostartCheck);
    EXPECT_EQ(s.daysBefore, 10);
    EXPECT_EQ(s.daysAfter, 4);
    EXPECT_TRUE(s.mail.subject.isEmpty());
    EXPECT_TRUE(s.mail.smtpPort.isEmpty());
    EXPECT_EQ(s.files[1], QString());
    // Datei9 was added by the upgrade, while Datei2 stays empty.
    EXPECT_EQ(s.files[8], QStringLiteral("mail-datensaetze.csv"));
}

TEST(Settings, ReReadingTheMailProgramSwitchAcceptsOnlyOne)
{
    IniDocument ini(DefaultConfig::fileLines());
    ini.setValue("Mail-Konfiguration", "Externes-Standard-Mail-Programm", "2");
    Settings s = Settings::read(ini);
    // With OnlyOne, "2" is no longer on; only "1" counts.
    s.readMail(ini, Settings::MailProgramRule::OnlyOne);
    EXPECT_FALSE(s.mail.useExternalMailProgram);
}

TEST(Settings, CardDavIsOffUntilTheFileNamesAServer)
{
    const Settings s = readWith({});
    EXPECT_EQ(s.cardDav, CardDavSettings{}); // the created file has no section CardDAV
    EXPECT_FALSE(s.cardDav.configured());
}

TEST(Settings, ReadsTheCardDavSection)
{
    // The first write creates "[carddav]", and the later "CardDAV" writes find that section
    // without regard to case.
    const Settings s = readWith({
        {"carddav", "server-url", "https://cloud.example.org/remote.php/dav"},
        {"CardDAV", "Benutzer", "anna"},
        {"CardDAV", "Kennwort", PasswordScrambler::scrambleText("Geh eim|1")},
        {"CardDAV", "Automatisch", "1"},
    });
    EXPECT_EQ(s.cardDav.serverUrl, QStringLiteral("https://cloud.example.org/remote.php/dav"));
    EXPECT_EQ(s.cardDav.user, QStringLiteral("anna"));
    // A space and a '|' in the password survive scrambling and unscrambling.
    EXPECT_EQ(s.cardDav.password, QStringLiteral("Geh eim|1"));
    EXPECT_TRUE(s.cardDav.automatic);
    EXPECT_TRUE(s.cardDav.configured());
}

TEST(Settings, CardDavRulesForSwitchPasswordAndServer)
{
    struct Case
    {
        const char* key;
        const char* value;
        CardDavSettings expected;
    };
    // Only "1" is on; a password written by hand in the clear is no scrambled value and reads as none.
    const Case cases[] = {
        {"Automatisch", "0", {}},   {"Automatisch", "ja", {}}, {"Automatisch", "", {}},
        {"Kennwort", "geheim", {}}, {"Kennwort", "", {}},      {"Benutzer", "anna", {.user = "anna"}},
    };
    // Each case changes one key of an otherwise absent section, and only Benutzer sets a field.
    for (const Case& c : cases) {
        const Settings s = readWith({{"CardDAV", c.key, c.value}});
        EXPECT_EQ(s.cardDav, c.expected) << c.key << "=" << c.value;
    }
    // A server URL of only whitespace does not count as configured, while a bare host name without
    // a scheme does.
    EXPECT_FALSE(CardDavSettings{.serverUrl = " \t"}.configured());
    EXPECT_TRUE(CardDavSettings{.serverUrl = "dav.example.org"}.configured());
}
