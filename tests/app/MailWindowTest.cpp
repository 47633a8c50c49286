/*
 * Exercises the main window's mail commands: in external mode the recipients go out as a mailto
 * URL to the opener, and in internal mode the TForm4 dialog opens and sends over SMTP to a
 * ScriptedMailServer. Each dialog test first registers a handler with dialogs.expect and then
 * calls composeMail, which shows the dialog and runs the handler while it is open.
 * prompts.expectQuestion and expectFileChoice likewise script an answer before the click that
 * raises it. The checks cover the status line, button and field states during and after a send,
 * the discard question, and the lines written to logdatei.txt.
 */
#include "mail/MailWindow.h"
#include "app/MailCommands.h"
#include "config/ConfigDialog.h"
#include "config/ConfigFile.h"
#include "config/PasswordScrambler.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"
#include "support/ScriptedMailServer.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrlQuery>

#include <functional>

#include <gtest/gtest.h>

namespace {

// EHLO, RSET, MAIL, one RCPT, DATA, the message.
const QList<ScriptedMailServer::Reply> kAcceptOne = {said("250 ok"), said("250 reset"), said("250 ok"),
                                                     said("250 ok"), said("354 go"),    said("250 queued")};

struct MailWindowFixture : MainWindowHarness
{
    MailWindowFixture()
    {
        dialogs.tolerate({});
        config("Geburtstags-Check", "AutostartCheck", "0");
    }
    void internalMailTo(quint16 smtpPort)
    {
        // Turns off the external mail program so the mail dialog is used, points SMTP at the local
        // port and sets a cc address that new mails pick up; tests using kAcceptOne clear Kopie,
        // because that script answers only one RCPT.
        config("Mail-Konfiguration", "Externes-Standard-Mail-Programm", "0");
        config("Mail-Konfiguration", "SMTP-Server-Name", "127.0.0.1");
        config("Mail-Konfiguration", "SMTP-Server-Port", QString::number(smtpPort));
        config("Mail-Konfiguration", "Kontoname", "konto");
        config("Mail-Konfiguration", "Kennwort", PasswordScrambler::scrambleText("geheim"));
        config("Mail-Konfiguration", "Mail-Adresse_Absender", "ich@example.org");
        config("Mail-Konfiguration", "Mail-Adressen_Kopie-Empfaenger", "kopie@example.org");
    }
    MainWindow& started()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a reference; the window is returned even when startup did not report
        // Running.
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        return *window;
    }
    // The mail window's POP3 login goes to a port where nobody listens.
    void noPop3(MailWindow& mail)
    {
        // The probe only claims a free port; closing it leaves nobody listening there, so the POP3
        // login cannot reach a server.
        ScriptedMailServer probe("+OK", {});
        const quint16 port = probe.port();
        probe.close();
        mail.sender().setPop3Port(port);
        mail.sender().setTimeoutMs(5000);
    }
    // Anna Berg's record, internal mail to the server at smtpPort, and no POP3 server to log in to.
    MainWindow& startedWithAnnaAndServer(quint16 smtpPort)
    {
        // The config and the data file are written before start() reads them; the POP3 port can
        // only be set afterwards, on the mail window reached through the started main window.
        internalMailTo(smtpPort);
        data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::PeMail, "anna@x.de"}}));
        MainWindow& w = started();
        noPop3(w.mail().mailWindow());
        return w;
    }
    static QString text(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name)->text(); }
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
};

bool waitForSend(MailWindow& mail)
{
    // The spy exists before the click, so the end of the send that this click starts is recorded;
    // returns false when no sendEnded arrives within 15 seconds.
    QSignalSpy ended(&mail, &MailWindow::sendEnded);
    mail.findChild<QPushButton*>("ButtonMailSenden")->click();
    return ended.wait(15000);
}

} // namespace

TEST_F(MailWindowFixture, ExternalModeHandsBothAddressesToTheMailProgram)
{
    // A copy recipient with '&', umlauts and angle brackets, to test its encoding in the URL's
    // query.
    config("Mail-Konfiguration", "Mail-Adressen_Kopie-Empfaenger", "Müller & Söhne <info@m.de>");
    data.write("daten.kx",
               databaseLine("Berg", "Anna", {{Field::PeMail, "anna@x.de"}, {Field::GeMail, "berg@firma.de"}}));
    MainWindow& w = started();
    w.findChild<QToolButton*>("JvImgBtnEMailVerfassen")->click();
    ASSERT_EQ(opener.opened.size(), 1);
    // The first 40 decoded characters: both record addresses joined by a comma as recipients, then
    // the start of the cc part.
    EXPECT_EQ(opener.opened.first().toString(QUrl::FullyDecoded).left(40),
              QStringLiteral("mailto:anna@x.de,berg@firma.de?cc=Müller"));
    // The "&" of the copy recipient stays inside its part.
    EXPECT_EQ(QUrlQuery(opener.opened.first()).queryItemValue("cc", QUrl::FullyDecoded),
              QStringLiteral("Müller & Söhne <info@m.de>"));
    EXPECT_TRUE(QUrlQuery(opener.opened.first()).hasQueryItem("bcc"));
    // The external-program path leaves the main window's commands open.
    EXPECT_TRUE(w.commandsOpen());

    // With no record selected, the menu entry only shows the message, and the opener still holds
    // the one earlier URL.
    w.listView().clearSelection();
    prompts.expectMessage("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!");
    w.findChild<QAction*>("eMailverfassen1")->trigger();
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(MailWindowFixture, InternalModeOpensTheMailWindowForANewMail)
{
    // Port 25 is never contacted: this test only opens, edits and cancels the dialog.
    internalMailTo(25);
    config("Mail-Konfiguration", "Mail-Adressen_Blindkopie-Empfaenger", "geheim@example.org");
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::GeMail, "berg@firma.de"}}));
    MainWindow& w = started();
    MailWindow& mail = w.mail().mailWindow();
    dialogs.expect("TForm4", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("E-Mail"));
        // Only the business address is set, so it alone fills An; Kopie and Blindkopie come from
        // the configuration.
        EXPECT_EQ(text(d, "LabeledEditAn"), QStringLiteral("berg@firma.de"));
        EXPECT_EQ(text(d, "LabeledEditKopie"), QStringLiteral("kopie@example.org"));
        EXPECT_EQ(text(d, "LabeledEditBlindkopie"), QStringLiteral("geheim@example.org"));
        EXPECT_EQ(text(d, "LabeledEditBetreff"), QString());
        // "Mail-Konfiguration" opens the configuration dialog and leaves the buttons open afterwards.
        dialogs.expectClick("TOKBottomDlg3", "CancelBtn");
        click(d, "ButtonKonfiguration");
        EXPECT_TRUE(d.findChild<QPushButton*>("ButtonMailSenden")->isEnabled());
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: -----------------------------"));
        EXPECT_EQ(w.statusText(), QStringLiteral("E-Mail schreiben!"));
        // While the mail dialog is open the main window's commands are closed; they are open again
        // once composeMail returns, as checked after it.
        EXPECT_FALSE(w.commandsOpen());
        // Attachments come and go.
        prompts.expectFileChoice(data.file("eins.txt"));
        click(d, "BitBtnDateianhang");
        prompts.expectFileChoice(data.file("zwei.txt"));
        click(d, "BitBtnDateianhang");
        auto* files = d.findChild<QListWidget*>("lvFiles");
        ASSERT_EQ(files->count(), 2);
        // Removing the selected row 0 also drops "eins.txt" from the window's attachment list.
        files->setCurrentRow(0);
        click(d, "BitBtnDateianhangLoeschen");
        EXPECT_EQ(mail.attachments(), QStringList({data.file("zwei.txt")}));
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    EXPECT_EQ(w.statusText(), QStringLiteral("!"));
    EXPECT_TRUE(w.commandsOpen());

    // The next mail starts without the attachment of the last one.
    dialogs.expect("TForm4", [&](QDialog& d) {
        EXPECT_TRUE(mail.attachments().isEmpty());
        EXPECT_EQ(d.findChild<QListWidget*>("lvFiles")->count(), 0);
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
}

TEST_F(MailWindowFixture, TypedTextIsOnlyDiscardedAfterAQuestion)
{
    enum class Way
    {
        Escape,
        Abbrechen,
        CloseBox
    };
    // Each case types into one field and then leaves one way; when the field ends as it began,
    // even after typing and backspacing, the dialog closes without a question.
    const struct
    {
        Way way;
        const char* field;
        const char* typed; // "\b" is Backspace
        bool asks;
    } cases[] = {
        {Way::Escape, "MemoBody", "", false},
        {Way::Escape, "MemoBody", "Hallo", true},
        {Way::Escape, "LabeledEditBetreff", "Gruesse", true},
        {Way::Abbrechen, "LabeledEditAn", "x\b", false}, // typed and taken back: nothing is lost
        {Way::Abbrechen, "LabeledEditKopie", "x", true},
        {Way::CloseBox, "MemoBody", "Hallo", true},
        {Way::CloseBox, "MemoBody", "", false},
    };
    internalMailTo(25);
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::PeMail, "anna@x.de"}}));
    MainWindow& w = started();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
        // Registered anew for each case before composeMail, so every case handles a newly opened
        // dialog.
        dialogs.expect("TForm4", [&](QDialog& d) {
            auto* field = d.findChild<QWidget*>(c.field);
            ASSERT_NE(field, nullptr);
            // Escape goes to the field that was typed into, and the close box is QDialog::close.
            const auto leave = [&] {
                if (c.way == Way::Escape)
                    QTest::keyClick(field, Qt::Key_Escape);
                else if (c.way == Way::Abbrechen)
                    click(d, "ButtonAbbrechen");
                else
                    d.close();
            };
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            if (c.asks) {
                // The first answer is false, so the dialog must stay open; the second leave is
                // answered true and closes it.
                prompts.expectQuestion(
                    "Die E-Mail wurde noch nicht versendet. Soll der eingegebene Text verworfen werden?", false);
                leave();
                ASSERT_TRUE(d.isVisible());
                prompts.expectQuestion("noch nicht versendet", true);
            }
            leave();
            EXPECT_FALSE(d.isVisible());
        });
        w.composeMail();
    }
}

TEST_F(MailWindowFixture, SendingLogsEveryAttemptAndTurnsTheCloseButtonIntoBeenden)
{
    ScriptedMailServer smtp("220 hi", kAcceptOne);
    // Written into the data folder so the scripted file choice can return its path.
    data.write("anhang.txt", "Inhalt");
    MainWindow& w = startedWithAnnaAndServer(smtp.port());
    MailWindow& mail = w.mail().mailWindow();
    dialogs.expect("TForm4", [&](QDialog& d) {
        // Cleared so only one RCPT goes out, matching kAcceptOne's single RCPT reply.
        d.findChild<QLineEdit*>("LabeledEditKopie")->clear();
        d.findChild<QLineEdit*>("LabeledEditBetreff")->setText("Grüße");
        // A body line holding only "." must go out as "..", or it would end the SMTP DATA section
        // early.
        d.findChild<QPlainTextEdit*>("MemoBody")->setPlainText("A\n.\nB");
        prompts.expectFileChoice(data.file("anhang.txt"));
        click(d, "BitBtnDateianhang");
        ASSERT_TRUE(waitForSend(mail));
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: Mail wurde versendet!"));
        EXPECT_EQ(d.findChild<QPushButton*>("ButtonAbbrechen")->text(), QStringLiteral("Beenden"));
        click(d, "ButtonAbbrechen"); // what was typed has gone out: no question
    });
    w.composeMail();
    // received[0] and [1] are EHLO and RSET, so entries 2 and 3 are the envelope sender and the
    // single recipient.
    EXPECT_EQ(smtp.received.mid(2, 2), QList<QByteArray>({"Mail from:<ich@example.org>", "RCPT to:<anna@x.de>"}));
    EXPECT_TRUE(smtp.message.contains("..")); // the body line "." went out dot-stuffed
    EXPECT_TRUE(smtp.message.contains("        filename=\"anhang.txt\""));
    // The log line joins the time stamp, result, recipient, subject and body, with line breaks
    // turned into spaces ("A\n.\nB" gives "A . B "); it is written in cp1252 and ended by CRLF.
    EXPECT_EQ(data.read("logdatei.txt"),
              cp1252("2026-12-13 12:00:00: Mail-Versand OK - anna@x.de - Grüße - A . B \r\n"));

    // A refused mail: the error status and a second log line; the window opens with "Abbrechen" again.
    ScriptedMailServer refusing("554 no", {});
    // The refusing server greets with 554 and has no further replies; its port replaces the first
    // server's in the configuration.
    config("Mail-Konfiguration", "SMTP-Server-Port", QString::number(refusing.port()));
    w.configDialog().cancelClicked(); // reads the changed port like "Abbrechen" in the dialog
    dialogs.expect("TForm4", [&](QDialog& d) {
        // The new dialog starts with "Abbrechen" again, not with the "Beenden" left by the last
        // successful send.
        EXPECT_EQ(d.findChild<QPushButton*>("ButtonAbbrechen")->text(), QStringLiteral("Abbrechen"));
        ASSERT_TRUE(waitForSend(mail));
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: Fehler beim Versenden der E-Mail!"));
        EXPECT_EQ(d.findChild<QPushButton*>("ButtonAbbrechen")->text(), QStringLiteral("Abbrechen"));
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    // The new mail's subject and body are empty, hence the two empty parts in the error line.
    EXPECT_TRUE(data.read("logdatei.txt").endsWith(cp1252(": Mail-Versand Fehler - anna@x.de -  - \r\n")));
}

TEST_F(MailWindowFixture, APortThatIsNoNumberStopsWithoutStatusOrLogLine)
{
    internalMailTo(25);
    // Switching off the configuration entry hides the dialog's configuration button, as checked
    // below.
    config("Funktionsaktivierung", "EinstellungenKonfiguration", "0");
    config("Mail-Konfiguration", "SMTP-Server-Port", "fünfundzwanzig");
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::PeMail, "anna@x.de"}}));
    MainWindow& w = started();
    MailWindow& mail = w.mail().mailWindow();
    noPop3(mail);
    dialogs.expect("TForm4", [&](QDialog& d) {
        // sendEnded still arrives, so the dialog is not left waiting, and Send stays enabled for
        // another try.
        ASSERT_TRUE(waitForSend(mail));
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: -----------------------------"));
        EXPECT_TRUE(d.findChild<QPushButton*>("ButtonMailSenden")->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>("ButtonKonfiguration")->isVisible()); // switched off
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    EXPECT_FALSE(data.exists("logdatei.txt"));
}

TEST_F(MailWindowFixture, TheWindowStaysUsableButClosedToCommandsWhileSending)
{
    // The server greets and then never replies, so only the 500 ms time-out ends the send.
    ScriptedMailServer silent("220 hi", {{"", ScriptedMailServer::Reply::Then::Silence}});
    MainWindow& w = startedWithAnnaAndServer(silent.port());
    MailWindow& mail = w.mail().mailWindow();
    mail.sender().setTimeoutMs(500);
    dialogs.expect("TForm4", [&](QDialog& d) {
        QSignalSpy ended(&mail, &MailWindow::sendEnded);
        click(d, "ButtonMailSenden");
        // The click returns while the send is still running, so the dialog can be checked
        // mid-send.
        EXPECT_TRUE(mail.isSending());
        for (const char* name :
             {"BitBtnDateianhang", "BitBtnDateianhangLoeschen", "ButtonKonfiguration", "ButtonMailSenden"})
            EXPECT_FALSE(d.findChild<QPushButton*>(name)->isEnabled()) << name;
        EXPECT_TRUE(d.findChild<QPushButton*>("ButtonAbbrechen")->isEnabled()); // it cancels the send
        // The fields are closed to typing; what automation puts in meanwhile is not what the log tells.
        for (const char* name : {"LabeledEditAn", "LabeledEditKopie", "LabeledEditBlindkopie", "LabeledEditBetreff"})
            EXPECT_TRUE(d.findChild<QLineEdit*>(name)->isReadOnly()) << name;
        EXPECT_TRUE(d.findChild<QPlainTextEdit*>("MemoBody")->isReadOnly());
        // setText from code still changes read-only fields; the log line at the end shows only the
        // recipient and the empty subject and body as they were when the send started.
        d.findChild<QLineEdit*>("LabeledEditAn")->setText("spaeter@x.de");
        d.findChild<QLineEdit*>("LabeledEditBetreff")->setText("Später");
        d.findChild<QPlainTextEdit*>("MemoBody")->setPlainText("Später getippt");
        ASSERT_TRUE(ended.wait(10000));
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: Fehler beim Versenden der E-Mail!"));
        // The time-out reason appears in the status label's tool tip.
        EXPECT_TRUE(mail.findChild<QLabel*>("LabelStatus")->toolTip().contains("Zeitüberschreitung"));
        EXPECT_FALSE(d.findChild<QLineEdit*>("LabeledEditAn")->isReadOnly());
        EXPECT_FALSE(d.findChild<QPlainTextEdit*>("MemoBody")->isReadOnly());
        // The fields now hold text put in during the send, so leaving asks whether to discard it.
        prompts.expectQuestion("Soll der eingegebene Text verworfen werden?", true);
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    EXPECT_TRUE(data.read("logdatei.txt").endsWith(cp1252(": Mail-Versand Fehler - anna@x.de -  - \r\n")));
}

TEST_F(MailWindowFixture, ALoginLeftOutForWantOfTlsIsLoggedBeforeTheResult)
{
    // The server speaks TLS from the first byte, with a certificate from the test CA trusted
    // below.
    ScriptedMailServer smtp("220 hi", kAcceptOne, /*tlsFromStart=*/true);
    MainWindow& w = startedWithAnnaAndServer(smtp.port());
    MailWindow& mail = w.mail().mailWindow();
    mail.sender().setExtraTrustedCertificates({testCa()});
    // The SMTP TLS port is this same server's port.
    mail.sender().setSmtpTlsPort(smtp.port());
    {
        // The probe is destroyed at the end of this block, so nothing listens on the POP3 TLS port
        // and the login is skipped.
        ScriptedMailServer probe("+OK", {});
        mail.sender().setPop3TlsPort(probe.port()); // nobody listens there once the probe is gone
    }
    dialogs.expect("TForm4", [&](QDialog& d) {
        d.findChild<QLineEdit*>("LabeledEditKopie")->clear();
        ASSERT_TRUE(waitForSend(mail));
        EXPECT_EQ(mail.statusText(), QStringLiteral("Status: Mail wurde versendet!"))
            << mail.findChild<QLabel*>("LabelStatus")->toolTip().toStdString();
        EXPECT_TRUE(mail.findChild<QLabel*>("LabelStatus")->toolTip().contains("POP3-Anmeldung übersprungen"));
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    const QList<QByteArray> lines = data.read("logdatei.txt").split('\n');
    ASSERT_EQ(lines.size(), 3); // the note, the result, and the end after the last line break
    // The note about the skipped login is logged before the send result.
    EXPECT_TRUE(lines[0].contains(cp1252("POP3-Anmeldung übersprungen"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Mail-Versand OK - anna@x.de")) << lines[1].toStdString();
}

TEST_F(MailWindowFixture, AbbrechenEscapeOrTheCloseBoxEndASendAtOnceAndTheWindowStays)
{
    // Each server greets and then says nothing: only a cancel ends the attempt before its time-out.
    ScriptedMailServer silent("220 hi", {{"", ScriptedMailServer::Reply::Then::Silence}});
    MainWindow& w = startedWithAnnaAndServer(silent.port());
    MailWindow& mail = w.mail().mailWindow();
    // The 60-second time-out is far longer than the test's waits, so a send can only end early
    // through a cancel.
    mail.sender().setTimeoutMs(60000);
    // Three ways to cancel, each used on its own running send within the same dialog.
    const QList<std::pair<const char*, std::function<void(QDialog&)>>> cancels = {
        {"Abbrechen", [](QDialog& d) { d.findChild<QPushButton*>("ButtonAbbrechen")->click(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    dialogs.expect("TForm4", [&](QDialog& d) {
        d.findChild<QLineEdit*>("LabeledEditBetreff")->setText("Hallo");
        for (const auto& [how, cancel] : cancels) {
            SCOPED_TRACE(how);
            QSignalSpy ended(&mail, &MailWindow::sendEnded);
            click(d, "ButtonMailSenden");
            // Waits until the server has a client, so the cancel hits a send that has already
            // connected.
            ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections > 0; }, 5000));
            ASSERT_TRUE(mail.isSending());
            cancel(d);
            EXPECT_EQ(ended.size(), 1); // at once, not after a time-out
            EXPECT_FALSE(mail.isSending());
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(mail.statusText(), QStringLiteral("Status: Versand abgebrochen!"));
            EXPECT_FALSE(d.findChild<QLineEdit*>("LabeledEditAn")->isReadOnly());
            EXPECT_TRUE(d.findChild<QPushButton*>("ButtonMailSenden")->isEnabled());
            EXPECT_EQ(d.findChild<QPushButton*>("ButtonAbbrechen")->text(), QStringLiteral("Abbrechen"));
            // The cancel also drops the connection, so the next round starts with no client left.
            EXPECT_TRUE(silent.waitForClientGone());
        }
        // The subject "Hallo" set at the start is still there, so closing asks whether to discard
        // it.
        prompts.expectQuestion("Soll der eingegebene Text verworfen werden?", true);
        click(d, "ButtonAbbrechen");
    });
    w.composeMail();
    const QList<QByteArray> lines = data.read("logdatei.txt").split('\n');
    // Three cancels give three log lines plus the empty piece after the last break; splitting on
    // '\n' leaves the '\r' at the end of each line.
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].endsWith(": Mail-Versand abgebrochen - anna@x.de - Hallo - \r")) << lines[i].toStdString();
}
