/*
 * Tests ConfigDialog against a real config.ini in a temporary folder. DialogFixture creates the
 * default file, applies the requested key changes, reads Settings from it, and builds the dialog
 * over those settings and a ScriptedPrompts. It then sets the file path and shows the values. The
 * tests reach widgets by object name. They check that OK writes only the dialog's keys and leaves
 * every other byte alone, that an unlisted day count stops the writing with a message, and how
 * Cancel and the close box differ. They also cover the CardDAV page, including how its
 * connection-test button handles answers that arrive late or out of date.
 */
#include "config/ConfigDialog.h"
#include "config/ConfigFile.h"
#include "config/IniDocument.h"
#include "config/PasswordScrambler.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDataDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The dialog is built over the settings member, and tests read that member after OK to see which
// values were applied at once.
struct DialogFixture : ::testing::Test
{
    TempDataDir dir;
    ScriptedPrompts prompts;
    Settings settings;
    std::unique_ptr<ConfigDialog> dialog;

    // Each change is written into the freshly created default file before the settings are read,
    // so the dialog starts from those values.
    void open(const QList<std::tuple<QString, QString, QString>>& changes = {})
    {
        ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
        for (const auto& [section, key, value] : changes)
            ASSERT_TRUE(ConfigFile::writeValue(dir.file("config.ini"), section, key, value));
        settings = *ConfigFile::readSettings(dir.file("config.ini"));
        dialog = std::make_unique<ConfigDialog>(settings, prompts);
        dialog->setConfigPath(dir.file("config.ini"));
        dialog->showSettings();
    }
    QLineEdit* edit(const char* name) const { return dialog->findChild<QLineEdit*>(name); }
    QComboBox* list(const char* name) const { return dialog->findChild<QComboBox*>(name); }
    QCheckBox* box(const char* name) const { return dialog->findChild<QCheckBox*>(name); }
    QPushButton* testButton() const { return dialog->findChild<QPushButton*>("ButtonVerbindungTesten"); }
    QLabel* result() const { return dialog->findChild<QLabel*>("LabelCardDAVErgebnis"); }
    QByteArray bytes() const { return dir.read("config.ini"); }

    // Fills the four CardDAV controls from a settings value, as a user typing them would.
    void typeCardDav(const CardDavSettings& dav) const
    {
        edit("LabeledEditCardDAVServer")->setText(dav.serverUrl);
        edit("LabeledEditCardDAVBenutzer")->setText(dav.user);
        edit("LabeledEditCardDAVKennwort")->setText(dav.password);
        box("CheckBoxCardDAVAutomatisch")->setChecked(dav.automatic);
    }
    // Reloads the file from disk on every call, so each use sees what OK last wrote.
    IniDocument stored() const { return *IniDocument::load(dir.file("config.ini")); }
};

// A password with a non-ASCII letter and a space checks that scrambling and reading back keep it
// unchanged.
const CardDavSettings kTyped{"https://cloud.example.org/remote.php/dav", "anna", "Geheim-Ä 1", true};

void expectSame(const CardDavSettings& actual, const CardDavSettings& expected)
{
    EXPECT_EQ(actual.serverUrl, expected.serverUrl);
    EXPECT_EQ(actual.user, expected.user);
    EXPECT_EQ(actual.password, expected.password);
    EXPECT_EQ(actual.automatic, expected.automatic);
}

} // namespace

TEST_F(DialogFixture, OkWritesOnlyTheDialogsKeys)
{
    // The stored password is kept scrambled in the file, as the dialog itself writes it.
    open({{"Mail-Konfiguration", "Kennwort", PasswordScrambler::scrambleText("alt")}});
    const QStringList before = stored().lines();
    edit("LabeledEditWebdateiAlle")->setText("/srv/www/adressen.htm");
    edit("LabeledEditKennwort")->setText("neu");
    // 35 is one of the combo box's entries.
    list("ComboBoxTageDavor")->setCurrentText("35");
    dialog->okClicked();

    const IniDocument after = stored();
    EXPECT_EQ(after.value(u"Dateien", u"Datei7"), QStringLiteral("/srv/www/adressen.htm"));
    EXPECT_EQ(after.value(u"Mail-Konfiguration", u"Kennwort"), PasswordScrambler::scrambleText("neu"));
    EXPECT_EQ(settings.daysBefore, 35); // in use at once
    EXPECT_EQ(after.value(u"Geburtstags-Check", u"GrenzeTageDavor"), QStringLiteral("35"));
    // Every line outside the dialog's keys is as it was, byte for byte.
    ASSERT_EQ(after.lines().size(), before.size());
    int changed = 0;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] != after.lines()[i]) {
            ++changed;
            // Every changed line must lie in the part of the file that holds the dialog's
            // sections.
            EXPECT_TRUE(i >= 14 && i < 87) << "line " << i + 1 << " changed: " << after.lines()[i].toStdString();
        }
    }
    EXPECT_EQ(changed, 3); // Datei7, GrenzeTageDavor and Kennwort; the other keys were written with their own values
}

TEST_F(DialogFixture, ADayCountWithoutEntryStopsTheWritingWithAMessage)
{
    // 22 is not among the combo box's entries, so nothing is selected, even though the setting was
    // read as 22.
    open({{"Geburtstags-Check", "GrenzeTageDavor", "22"}});
    EXPECT_EQ(settings.daysBefore, 22);
    EXPECT_EQ(list("ComboBoxTageDavor")->currentIndex(), -1);
    edit("LabeledEditTextdateiEinzeln")->setText("einzeln.txt");
    edit("LabeledEditSubject")->setText("Alles Gute");
    // The prompt is scripted before OK, so the stop must show exactly this message.
    prompts.expectMessage("Konfiguration konnte nicht abgespeichert werden!");
    dialog->okClicked();
    const IniDocument after = stored();
    // Keys are written in a fixed order, with the day count between Datei5 and Thema. Stopping at
    // the day count leaves the earlier keys written and the later ones at their defaults.
    EXPECT_EQ(after.value(u"Dateien", u"Datei5"), QStringLiteral("einzeln.txt")); // written before the stop
    EXPECT_EQ(after.value(u"Mail-Konfiguration", u"Thema"), QStringLiteral("Happy Birthday")); // not reached

    // Once an entry is selected, the next OK writes the rest.
    list("ComboBoxTageDavor")->setCurrentText("30");
    dialog->okClicked();
    EXPECT_EQ(stored().value(u"Mail-Konfiguration", u"Thema"), QStringLiteral("Alles Gute"));
}

TEST_F(DialogFixture, CancelRestoresTheStoredValuesAndTheCloseBoxKeepsTheTypedOnes)
{
    open({{"Mail-Konfiguration", "Kennwort", PasswordScrambler::scrambleText("geheim")},
          {"Mail-Konfiguration", "Externes-Standard-Mail-Programm", "2"}});
    EXPECT_TRUE(dialog->mailSettings().useExternalMailProgram); // at start anything but "0"

    edit("LabeledEditKennwort")->setText("getippt");
    // Closing the window keeps the typed values in the dialog.
    dialog->close();
    EXPECT_EQ(dialog->mailSettings().password, QStringLiteral("getippt"));

    // Cancel reads the file again. That restores the password and turns the stored "2" into false.
    dialog->reject();
    EXPECT_EQ(dialog->mailSettings().password, QStringLiteral("geheim"));
    EXPECT_FALSE(dialog->mailSettings().useExternalMailProgram); // re-reading takes only "1"
    // The password field stays masked after the values are restored.
    EXPECT_EQ(edit("LabeledEditKennwort")->echoMode(), QLineEdit::Password);
}

TEST_F(DialogFixture, TheCardDavPageComesLastWithLabelledFields)
{
    open();
    // The dialog has three tabs, and CardDAV is the last.
    auto* pages = dialog->findChild<QTabWidget*>("PageControlKonfiguration");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(2), QStringLiteral("CardDAV"));

    const std::pair<const char*, QString> fields[] = {
        {"LabeledEditCardDAVServer", "Server-URL:"},
        {"LabeledEditCardDAVBenutzer", "Benutzer:"},
        {"LabeledEditCardDAVKennwort", "Kennwort:"},
    };
    for (const auto& [name, caption] : fields) {
        QLineEdit* field = edit(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->parentWidget()->window(), dialog.get());
        QLabel* label = nullptr;
        // Finds the label whose buddy is this field. The caption is checked on that label.
        for (QLabel* candidate : dialog->findChildren<QLabel*>()) {
            if (candidate->buddy() == field)
                label = candidate;
        }
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), caption);
        EXPECT_TRUE(pages->widget(2)->isAncestorOf(field)) << name;
    }
    EXPECT_EQ(edit("LabeledEditCardDAVKennwort")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box("CheckBoxCardDAVAutomatisch")->text(),
              QStringLiteral("Beim Start und vor dem Beenden automatisch abgleichen"));
    EXPECT_EQ(testButton()->text(), QStringLiteral("Verbindung testen"));
    EXPECT_TRUE(result()->wordWrap());
    EXPECT_TRUE(pages->widget(2)->isAncestorOf(result()));

    // Looks among the page's labels for the hint that explains the server address.
    bool hinted = false;
    for (QLabel* label : pages->widget(2)->findChildren<QLabel*>())
        hinted = hinted || label->text() == u"Adresse des Adressbuchs oder des Servers, z. B. "
                                            u"https://cloud.example.org/remote.php/dav";
    EXPECT_TRUE(hinted);
}

TEST_F(DialogFixture, OkWritesTheCardDavSectionScrambledAndKeepsEveryOtherLine)
{
    // Sections and keys the program does not know survive as they are.
    open({{"Sonstiges", "EigenerSchluessel", "bleibt"}, {"Eigenes", "Farbe", "Lila"}});
    // The file's bytes before OK. After OK they must be a prefix of the new contents, so the
    // CardDAV section is only added at the end.
    const QByteArray before = bytes();
    typeCardDav(kTyped);
    dialog->okClicked();

    expectSame(settings.cardDav, kTyped); // in use at once
    const QByteArray after = bytes();
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_TRUE(after.contains("\r\n[CardDAV]\r\nServer-URL=https://cloud.example.org/remote.php/dav\r\n"));
    EXPECT_FALSE(after.contains("Geheim")); // not in the clear
    EXPECT_EQ(stored().value(u"CardDAV", u"Kennwort"), PasswordScrambler::scrambleText(kTyped.password));
    EXPECT_EQ(stored().value(u"CardDAV", u"Automatisch"), QStringLiteral("1"));
    // Reading the file back yields exactly the typed values, with the password unscrambled.
    expectSame(ConfigFile::readSettings(dir.file("config.ini"))->cardDav, kTyped);

    // A second OK with the same values rewrites nothing.
    dialog->okClicked();
    // Comparing bytes shows that nothing was rewritten.
    EXPECT_EQ(bytes(), after);
}

TEST_F(DialogFixture, TheCardDavSectionIsWrittenOnlyOnceTheUserSetsItUp)
{
    open();
    const QByteArray created = bytes();
    dialog->okClicked();
    EXPECT_EQ(bytes(), created); // nothing typed on the page: the file stays as created

    // A value without a server is a change all the same.
    edit("LabeledEditCardDAVBenutzer")->setText("anna");
    dialog->okClicked();
    EXPECT_EQ(stored().value(u"CardDAV", u"Benutzer"), QStringLiteral("anna"));
    // The section is written in full: an empty server URL, and "0" for the unchecked box.
    EXPECT_EQ(stored().value(u"CardDAV", u"Server-URL"), QString());
    EXPECT_EQ(stored().value(u"CardDAV", u"Automatisch"), QStringLiteral("0"));

    // Emptied again, the section keeps the emptied values rather than the old ones.
    edit("LabeledEditCardDAVBenutzer")->clear();
    dialog->okClicked();
    EXPECT_EQ(stored().value(u"CardDAV", u"Benutzer"), QString());
    // Reading the emptied section gives the same result as having no CardDAV settings at all.
    expectSame(ConfigFile::readSettings(dir.file("config.ini"))->cardDav, CardDavSettings{});
}

TEST_F(DialogFixture, CancelReadsTheCardDavFieldsBackFromTheFile)
{
    // automatic is false and no Automatisch key is written, which the end of the test relies on.
    const CardDavSettings inFile{"https://dav.example.org/", "bert", "alt", false};
    open({{"CardDAV", "Server-URL", inFile.serverUrl},
          {"CardDAV", "Benutzer", inFile.user},
          {"CardDAV", "Kennwort", PasswordScrambler::scrambleText(inFile.password)}});
    expectSame(dialog->cardDavSettings(), inFile);

    typeCardDav(kTyped);
    dialog->close();
    expectSame(dialog->cardDavSettings(), kTyped); // the close box keeps what was typed

    dialog->reject();
    expectSame(dialog->cardDavSettings(), inFile);
    expectSame(settings.cardDav, inFile);
    EXPECT_EQ(stored().value(u"CardDAV", u"Automatisch"), std::nullopt); // reading wrote nothing
}

TEST_F(DialogFixture, TheTestButtonHandsTheTypedValuesToTheTestAndShowsItsAnswer)
{
    open();
    // Without a connection test set, the button is disabled.
    EXPECT_FALSE(testButton()->isEnabled()); // no test to run

    QList<CardDavSettings> asked;
    QList<std::function<void(const QString&)>> answers;
    // The fake test stores each request and its completion callback without answering, so the test
    // decides when and in which order answers arrive.
    dialog->setConnectionTest([&](const CardDavSettings& dav, std::function<void(const QString&)> done) {
        asked.append(dav);
        answers.append(std::move(done));
    });
    ASSERT_TRUE(testButton()->isEnabled());
    typeCardDav(kTyped);
    testButton()->click();

    ASSERT_EQ(asked.size(), 1);
    expectSame(asked[0], kTyped);
    EXPECT_FALSE(testButton()->isEnabled()); // while the test runs
    EXPECT_EQ(result()->text(), QStringLiteral("Verbindung wird geprüft …"));
    // A second click while a test is running starts no new request.
    testButton()->click();
    EXPECT_EQ(asked.size(), 1);

    // The answer is shown as selectable text, and the button is enabled again.
    answers[0]("Verbindung hergestellt: Adressbuch „Kontakte“");
    EXPECT_EQ(result()->text(), QStringLiteral("Verbindung hergestellt: Adressbuch „Kontakte“"));
    EXPECT_TRUE(result()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(testButton()->isEnabled());

    // Only the answer to the latest click counts.
    edit("LabeledEditCardDAVServer")->setText("https://anders.example.org/");
    testButton()->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].serverUrl, QStringLiteral("https://anders.example.org/"));
    // An answer to an earlier click is ignored: the label still says the check is running and the
    // button stays disabled.
    answers[0]("veraltet");
    EXPECT_EQ(result()->text(), QStringLiteral("Verbindung wird geprüft …"));
    EXPECT_FALSE(testButton()->isEnabled());

    // The answer may come after the dialog is gone; it must not touch it (the sanitizer build would see it).
    dialog.reset();
    // The callback is called after the dialog has been destroyed.
    answers[1]("zu spät");
}
