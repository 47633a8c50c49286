/*
 * Tests the birthday mail path. Ticked rows in the check result lead to one template dialog per
 * ticked person, and then to either an external mailto link or the internal mail window. The
 * fixture fixes today, turns off the automatic check and writes three records with different day
 * offsets and address counts. tickAndMail and choose only queue dialog handlers. These run in the
 * order the dialogs appear once runBirthdayCheck is called, so a test needs one choose call per
 * ticked row.
 */
#include "app/BirthdayCommands.h"
#include "app/MailCommands.h"
#include "birthdays/BirthdayMailDialog.h"
#include "config/ConfigFile.h"
#include "mail/MailWindow.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct BirthdayMailFixture : MainWindowHarness
{
    BirthdayMailFixture()
    {
        dialogs.tolerate({});
        // The fixed today is what all day counts and ages in the expected links are measured from.
        clock.setToday(QDate(2024, 3, 10));
        config("Geburtstags-Check", "AutostartCheck", "0");
        // Each '|' becomes a line break, and the trailing one becomes the final %0A of every body.
        // Both the lower-case [vorname] and the upper-case [ALTER] placeholder are filled per
        // person.
        config("Mail-Konfiguration", "Inhalt-Vorlage_2", "Hallo [vorname],||Alles Gute zum [ALTER]. Geburtstag!|");
        // The '&' must appear in the link as %26, or it would start a new query item.
        config("Mail-Konfiguration", "Thema", "Alles Gute & mehr");
        // The copy recipient is put into the cc of every mail.
        config("Mail-Konfiguration", "Mail-Adressen_Kopie-Empfaenger", "kopie@x.de");
        // Anna turns 30 in two days, Bernd (two addresses) turned 40 yesterday, Carl (no address) 50 today.
        data.write("daten.kx",
                   databaseLine("Berg", "Anna", {{Field::Geburtstag, "1994-03-12"}, {Field::PeMail, "anna@x.de"}}) +
                       databaseLine("Dorn", "Bernd",
                                    {{Field::Geburtstag, "1984-03-09"},
                                     {Field::PeMail, "bernd@x.de"},
                                     {Field::GeMail, "dorn@firma.de"}}) +
                       databaseLine("Eck", "Carl", {{Field::Geburtstag, "1974-03-10"}}));
    }
    // Announces the result dialog of the next check: the rows ticked, then "Geburtstags-Mail schreiben".
    void tickAndMail(const QList<int>& rows)
    {
        // Row numbers index the result list as sorted by days, not the order of the data file.
        dialogs.expect("TOKBottomDlg", [rows](QDialog& d) {
            auto* list = d.findChild<QListWidget*>("CheckListBox1");
            for (int row : rows)
                list->item(row)->setCheckState(Qt::Checked);
            auto* mail = d.findChild<QPushButton*>("ButtoneMail");
            EXPECT_TRUE(mail->isVisible());
            mail->click();
            d.close();
        });
    }
    // The template dialog: program and template chosen, then "Weiter".
    void choose(const QString& program, int templateNumber, QString* preview = nullptr)
    {
        // Captures by value because the handler runs only later, after this function has returned.
        // A passed preview string must still be alive by then, and the template number counts from
        // 1 while the combo box counts from 0.
        dialogs.expect("TOKBottomDlg6", [=](QDialog& d) {
            d.findChild<QComboBox*>("ComboBoxMailProgramm")->setCurrentText(program);
            d.findChild<QComboBox*>("ComboBoxMailVorlage")->setCurrentIndex(templateNumber - 1);
            if (preview)
                *preview = d.findChild<QPlainTextEdit*>("MemoMailVorlage")->toPlainText();
            d.findChild<QPushButton*>("OKBtn")->click();
        });
    }
};

} // namespace

TEST_F(BirthdayMailFixture, OneMailPerTickedEntryInListOrderThroughTheMailProgram)
{
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    QString preview;
    tickAndMail({0, 1, 2});
    // Only the first template dialog copies its preview; all three mails use the same program and
    // template.
    choose("Externes Standard-Mail-Programm", 2, &preview);
    choose("Externes Standard-Mail-Programm", 2);
    choose("Externes Standard-Mail-Programm", 2);
    window->runBirthdayCheck();
    // The preview shows the raw placeholders, and the trailing '|' gives no final line break
    // there.
    EXPECT_EQ(preview, QStringLiteral("Hallo [vorname],\n\nAlles Gute zum [ALTER]. Geburtstag!"));
    QStringList urls;
    for (const QUrl& url : opener.opened)
        urls.append(url.toString(QUrl::FullyEncoded));
    // Sorted by days: Bernd (yesterday, 40), Carl (today, 50, no address), Anna (in two days, 30).
    EXPECT_EQ(urls, QStringList({
                        "mailto:bernd@x.de,dorn@firma.de?cc=kopie@x.de&bcc=&subject=Alles%20Gute%20%26%20mehr"
                        "&body=Hallo%20Bernd,%0A%0AAlles%20Gute%20zum%2040.%20Geburtstag!%0A",
                        "mailto:?cc=kopie@x.de&bcc=&subject=Alles%20Gute%20%26%20mehr"
                        "&body=Hallo%20Carl,%0A%0AAlles%20Gute%20zum%2050.%20Geburtstag!%0A",
                        "mailto:anna@x.de?cc=kopie@x.de&bcc=&subject=Alles%20Gute%20%26%20mehr"
                        "&body=Hallo%20Anna,%0A%0AAlles%20Gute%20zum%2030.%20Geburtstag!%0A",
                    }));
}

TEST_F(BirthdayMailFixture, TheInternalWindowGetsTheFilledTemplate)
{
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    // Row 2 is the person due in two days, last after sorting by days.
    tickAndMail({2});
    choose("Interne Mailkomponente", 2);
    dialogs.expect("TForm4", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Geburtstags-Mail"));
        EXPECT_EQ(d.findChild<QLineEdit*>("LabeledEditAn")->text(), QStringLiteral("anna@x.de"));
        EXPECT_EQ(d.findChild<QLineEdit*>("LabeledEditKopie")->text(), QStringLiteral("kopie@x.de"));
        EXPECT_EQ(d.findChild<QLineEdit*>("LabeledEditBetreff")->text(), QStringLiteral("Alles Gute & mehr"));
        // Unlike the link body, the window's lines end without the empty line from the template's
        // last '|'.
        EXPECT_EQ(static_cast<MailWindow&>(d).bodyLines(),
                  QStringList({"Hallo Anna,", "", "Alles Gute zum 30. Geburtstag!"})); // no empty last line
        d.findChild<QPushButton*>("ButtonAbbrechen")->click();
    });
    window->runBirthdayCheck();

    // The choices stay for the next showing.
    tickAndMail({0});
    // Program and template chosen earlier are preselected in the next template dialog of the same
    // session.
    dialogs.expect("TOKBottomDlg6", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBoxMailProgramm")->currentText(), "Interne Mailkomponente");
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBoxMailVorlage")->currentText(), "Mail-Vorlage 2");
        d.close();
    });
    dialogs.expect("TForm4", [](QDialog& d) { d.close(); });
    window->runBirthdayCheck();
}

TEST_F(BirthdayMailFixture, NoTickOnlySaysSoAndTheSwitchHidesTheButton)
{
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    // With no row ticked, only this message appears and no link is opened.
    prompts.expectMessage("Es wurden keine Geburtstagskinder ausgewählt!");
    tickAndMail({});
    window->runBirthdayCheck();
    EXPECT_TRUE(opener.opened.isEmpty());
    // Destroying the window lets the next start read the changed switch.
    window.reset();

    // With this switch off, the result dialog keeps the mail button hidden.
    config("Funktionsaktivierung", "GeburtstagsEMailSchreiben", "0");
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    dialogs.expect("TOKBottomDlg", [](QDialog& d) {
        EXPECT_FALSE(d.findChild<QPushButton*>("ButtoneMail")->isVisible());
        d.close();
    });
    window->runBirthdayCheck();
}
