#include "config/ConfigDialog.h"
#include "config/ConfigFile.h"
#include "config/IniDocument.h"
#include "config/PasswordScrambler.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDataDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct DialogFixture : ::testing::Test
{
    TempDataDir dir;
    ScriptedPrompts prompts;
    Settings settings;
    std::unique_ptr<ConfigDialog> dialog;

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
    IniDocument stored() const { return *IniDocument::load(dir.file("config.ini")); }
};

} // namespace

TEST_F(DialogFixture, OkWritesOnlyTheDialogsKeys)
{
    open({{"Mail-Konfiguration", "Kennwort", PasswordScrambler::scrambleText("alt")}});
    const QStringList before = stored().lines();
    edit("LabeledEditWebdateiAlle")->setText("/srv/www/adressen.htm");
    edit("LabeledEditKennwort")->setText("neu");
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
            EXPECT_TRUE(i >= 14 && i < 87) << "line " << i + 1 << " changed: " << after.lines()[i].toStdString();
        }
    }
    EXPECT_EQ(changed, 3); // Datei7, GrenzeTageDavor and Kennwort; the other keys were written with their own values
}

TEST_F(DialogFixture, ADayCountWithoutEntryStopsTheWritingWithAMessage)
{
    open({{"Geburtstags-Check", "GrenzeTageDavor", "22"}});
    EXPECT_EQ(settings.daysBefore, 22);
    EXPECT_EQ(list("ComboBoxTageDavor")->currentIndex(), -1);
    edit("LabeledEditTextdateiEinzeln")->setText("einzeln.txt");
    edit("LabeledEditSubject")->setText("Alles Gute");
    prompts.expectMessage("Konfiguration konnte nicht abgespeichert werden!");
    dialog->okClicked();
    const IniDocument after = stored();
    EXPECT_EQ(after.value(u"Dateien", u"Datei5"), QStringLiteral("einzeln.txt")); // written before the stop
    EXPECT_EQ(after.value(u"Mail-Konfiguration", u"Thema"), QStringLiteral("Happy Birthday")); // not reached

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
    dialog->close();
    EXPECT_EQ(dialog->mailSettings().password, QStringLiteral("getippt"));

    dialog->reject();
    EXPECT_EQ(dialog->mailSettings().password, QStringLiteral("geheim"));
    EXPECT_FALSE(dialog->mailSettings().useExternalMailProgram); // re-reading takes only "1"
    EXPECT_EQ(edit("LabeledEditKennwort")->echoMode(), QLineEdit::Password);
}
