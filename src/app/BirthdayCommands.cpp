/*
 * Runs the window's birthday commands: the check with its result and nothing-due dialogs, mails to
 * ticked entries, the birthday list file, the calendar export and the login reminder entry. The
 * constructor creates the four dialogs once and wires the result dialog's requests back to
 * goToProgram and writeBirthdayMails. Each command holds an OperationLock, and it ends through
 * finish or finishCommand, which reopens the buttons and focuses the list. The last check and the
 * last list are kept in members so the debug dump can show them.
 */
#include "BirthdayCommands.h"

#include "AddressBook.h"
#include "MailCommands.h"
#include "OperationLock.h"
#include "birthdays/BirthdayList.h"
#include "birthdays/BirthdayListOptionsDialog.h"
#include "birthdays/BirthdayMail.h"
#include "birthdays/BirthdayMailDialog.h"
#include "birthdays/CalendarExport.h"
#include "birthdays/CheckResultDialog.h"
#include "birthdays/NothingDueNotice.h"
#include "config/ConfigDialog.h"
#include "config/ConfigKeys.h"
#include "mail/Mailto.h"
#include "platform/AutostartEntry.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTreeView>

BirthdayCommands::BirthdayCommands(CommandContext& context, MailCommands& mail)
    : QObject(&context.window()), m_context(context), m_mail(mail), m_services(context.services())
{
    // The dialogs are children of the window, so Qt deletes them with it; each one is made once
    // and reused on every run.
    m_result = new CheckResultDialog(&context.window());
    m_empty = new NothingDueNotice(&context.window());
    m_listOptions = new BirthdayListOptionsDialog(&context.window());
    m_mailOptions = new BirthdayMailDialog(&context.window());
    connect(m_result, &CheckResultDialog::recordRequested, this, &BirthdayCommands::goToProgram);
    connect(m_result, &CheckResultDialog::mailRequested, this, &BirthdayCommands::writeBirthdayMails);
}

void BirthdayCommands::applySettings(const Settings& settings)
{
    // Only the mail button of the result dialog follows this feature switch.
    m_result->setMailVisible(settings.featureEnabled(FeatureKey::GeburtstagsEMailSchreiben));
}

void BirthdayCommands::writeBirthdayMails()
{
    const QList<BirthdayCheck::Entry> ticked = m_result->tickedEntries();
    // With nothing ticked the command stops here with a notice, before any dialog opens.
    if (ticked.isEmpty()) {
        m_services.prompts.inform(QStringLiteral("Es wurden keine Geburtstagskinder ausgewählt!"));
        return;
    }
    try {
        for (const BirthdayCheck::Entry& entry : ticked) {
            // The configuration dialog's fields are the settings in use, typed changes included.
            const MailSettings settings = m_context.mailSettings();
            m_mailOptions->setTemplates(settings.templates);
            m_mailOptions->setExternalByDefault(settings.useExternalMailProgram);
            // The options dialog opens once per entry, so each mail can use its own template and
            // its own way out; how the dialog was closed is not checked.
            m_services.dialogs.run(*m_mailOptions);
            const QString text =
                BirthdayMail::fill(settings.templates.value(m_mailOptions->templateNumber() - 1), entry);
            // The external program receives one mailto URL carrying copy and blind copy; the
            // internal mail window receives the text split into lines.
            if (m_mailOptions->externalProgram()) {
                m_mail.openMailto(
                    Mailto::url(entry.email, settings.copyTo, settings.blindCopyTo, settings.subject, text));
            } else {
                m_mail.openMailWindow(QStringLiteral("Geburtstags-Mail"), entry.email, settings.subject,
                                      BirthdayMail::splitLines(text));
            }
        }
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler bei der E-Mail-Erzeugung!"));
    }
}

void BirthdayCommands::finish()
{
    m_context.unlockCommands();
    m_context.focusList();
}

void BirthdayCommands::runBirthdayCheck()
{
    // Held for the whole check, including whichever dialog it shows.
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Geburtstags-Check gestartet!"));
    try {
        const Settings& settings = m_context.book().settings();
        // The records go in the order of the sorted model, and the result stays in m_lastCheck for
        // lastCheckTable.
        m_lastCheck = BirthdayCheck::run(m_context.book().records().records(),
                                         BirthdayCheck::Options::from(settings, m_services.clock.today()));
        if (!m_lastCheck.isEmpty()) {
            m_result->showEntries(m_lastCheck);
            m_services.dialogs.run(*m_result);
        } else {
            // The notice receives daysAfter first and then daysBefore.
            m_empty->setLimits(settings.daysAfter, settings.daysBefore);
            m_services.dialogs.run(*m_empty);
        }
        m_context.setStatus(QStringLiteral("Geburtstags-Check beendet!"));
    } catch (const std::exception&) {
        m_context.setStatus(QStringLiteral("Abbruch beim Geburtstags-Check!"));
    }
    // Reached on both the success path and the failure path, so the commands are reopened and the
    // list focused however the check ended.
    finish();
}

void BirthdayCommands::goToProgram(const BirthdayCheck::Entry& entry)
{
    // With several matches the last one ends up selected, so only that one needs selecting.
    const QList<AddressRecord>& records = m_context.book().records().records();
    for (qsizetype row = records.size() - 1; row >= 0; --row) {
        if (BirthdayCheck::matches(entry, records[row])) {
            m_context.selectRow(int(row));
            m_context.focusList();
            // Only one row is selected; when nothing matches, the selection stays as it was.
            return;
        }
    }
}

bool BirthdayCommands::reminderStart()
{
    // The flag is cleared first so that a request from an earlier run does not count for this one.
    m_result->clearProgramRequested();
    // In reminder mode the result dialog offers quitting; the quit button is hidden again only
    // when the program stays open.
    m_result->setQuitVisible(true);
    runBirthdayCheck();
    // The window is minimized whatever the answer, and it returns to normal only when the user
    // asked for the program.
    m_context.window().showMinimized();
    if (!m_result->programRequested())
        return false;
    m_result->setQuitVisible(false);
    m_context.window().showNormal();
    return true;
}

void BirthdayCommands::makeBirthdayList()
{
    // The path is resolved before the lock so both status texts can name it.
    const QString path = m_context.book().paths().resolve(m_context.book().settings(), DataFile::BirthdayList);
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Geburtstagsliste wird erstellt und nach ") + path +
                        QStringLiteral(" gespeichert!"));
    // However the dialog is closed, the options as ticked then are used.
    m_services.dialogs.run(*m_listOptions);
    BirthdayList::Options options = m_listOptions->options();
    // Only the year comes from the clock; every other option comes from the dialog.
    options.year = m_services.clock.today().year();

    // The table is stored before anything is written, so lastListTable shows it even when writing
    // the file fails.
    m_lastList = BirthdayList::table(m_context.book().records().records());
    QString error;
    const auto lines = BirthdayList::lines(m_lastList, options, &error);
    // Either failure, building the lines or writing the file, fills error, and the command ends
    // with the abort status and that reason as detail.
    if (!lines || !TextFile::writeLines(path, *lines, &error)) {
        m_context.setStatus(QStringLiteral("Abbruch beim Erzeugen der Geburtsatgsliste!"));
        m_context.setStatusDetail(error);
        finish();
        return;
    }
    m_context.setStatus(QStringLiteral("Geburtstagsliste wurde erfolgreich erstellt und nach ") + path +
                        QStringLiteral(" gespeichert!"));
    // The commands are reopened before the file is opened; when opening fails, an error is shown
    // while the status still says the list was written.
    finish();
    if (!m_services.opener.openPath(path)) {
        m_services.prompts.showError(QStringLiteral("Fehler beim Anzeigen der Geburtstagsliste!"));
    }
}

void BirthdayCommands::exportCalendar()
{
    // Chosen before the lock: cancelling leaves nothing to undo.
    const QString path = m_services.prompts.chooseSaveFile(
        QStringLiteral("Export --> Kalender (iCal)"),
        m_context.book().paths().dataDirectory + QStringLiteral("Geburtstage.ics"),
        {QStringLiteral("iCalendar-Dateien (*.ics);;Alle Dateien (*)"), QStringLiteral("ics")});
    // An empty path means the save dialog was cancelled, and the command ends before taking the
    // lock.
    if (path.isEmpty())
        return;
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Geburtstage werden als Kalender nach ") + path +
                        QStringLiteral(" exportiert!"));
    const QList<AddressRecord>& records = m_context.book().records().records();
    // The options are built from the settings and the current date and time.
    const auto options = CalendarExport::Options::from(m_context.book().settings(), m_services.clock.now());
    QString error;
    // The file is not opened afterwards: opening an .ics imports it into the calendar at once, which
    // the user may not want yet.
    if (!TextFile::writeAtomically(
            path, [&](QIODevice& out, QString* reason) { return CalendarExport::write(records, options, out, reason); },
            &error)) {
        // finishCommand sets the status and reopens the commands; the detail is set afterwards so
        // that it belongs to this status.
        m_context.finishCommand(QStringLiteral("Abbruch beim Export des Kalenders!"));
        m_context.setStatusDetail(error);
        return;
    }
    m_context.finishCommand(QStringLiteral("Geburtstage erfolgreich als Kalender nach ") + path +
                            QStringLiteral(" exportiert!"));
}

QList<QStringList> BirthdayCommands::lastCheckTable() const
{
    return BirthdayCheck::table(m_lastCheck);
}

QList<QStringList> BirthdayCommands::lastListTable() const
{
    // The header row is put in front here, because m_lastList holds only the data rows.
    return QList<QStringList>{BirthdayList::headers()} + m_lastList;
}

bool BirthdayCommands::loginReminderPresent() const
{
    // Looked up again on every call in the autostart folder, so an entry removed elsewhere shows
    // up as missing.
    return AutostartEntry(m_context.book().paths().autostartDirectory).isPresent();
}

bool BirthdayCommands::setLoginReminder(bool on)
{
    const AutostartEntry entry(m_context.book().paths().autostartDirectory);
    QString error;
    if (on) {
        // The autostart command is the program file's name placed in the program folder, followed
        // by "g".
        QStringList command{m_context.book().paths().programDirectory +
                                QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                            QStringLiteral("g")};
        // The data folder is added only when one was given on the command line, so a start without
        // it uses the usual lookup.
        if (!m_context.dataDirOverride().isEmpty())
            command << QStringLiteral("--data-dir") << m_context.book().paths().dataDirectory;
        if (!entry.write(command, &error))
            m_services.prompts.showError(
                QStringLiteral("Die Erinnerung bei der Anmeldung kann nicht eingerichtet werden!\n%1").arg(error));
    } else if (!entry.remove(&error)) {
        m_services.prompts.showError(
            QStringLiteral("Die Erinnerung bei der Anmeldung kann nicht entfernt werden!\n%1").arg(error));
    }
    // The return value reflects the folder after the attempt, so a failed write reports false and
    // a failed removal reports true.
    return entry.isPresent();
}
