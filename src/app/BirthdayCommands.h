#pragma once

#include "CommandContext.h"
#include "birthdays/BirthdayCheck.h"
#include "config/Settings.h"

#include <QObject>

class CheckResultDialog;
class NothingDueNotice;
class BirthdayListOptionsDialog;
class BirthdayMailDialog;
class MailCommands;

// The birthday commands: the check with its two dialogs, the reminder start and the birthday list.
class BirthdayCommands final : public QObject
{
    Q_OBJECT

public:
    // The birthday mails go out through mail.
    BirthdayCommands(CommandContext& context, MailCommands& mail);

    void runBirthdayCheck();
    void makeBirthdayList();
    // "Export --> Kalender (iCal)": the watched dates as an .ics file at a place the user chooses.
    void exportCalendar();
    // "Geburtstags-Mail schreiben": one mail per ticked entry of the result dialog, in list order.
    void writeBirthdayMails();
    // Applies the feature switch of the birthday mail.
    void applySettings(const Settings& settings);
    // Runs the check as a birthday reminder. True when the user asked for the program ("Zum Programm");
    // otherwise the caller ends the program.
    bool reminderStart();

    // "Geburtstags-Erinnerung bei der Anmeldung": writes or removes the desktop's autostart entry that
    // starts this program as the birthday reminder (with the same data folder when one was given).
    // Returns whether the entry is there afterwards; a failure has been reported.
    bool setLoginReminder(bool on);
    bool loginReminderPresent() const;

    // The last run's tables with their header rows, for the debug dump.
    QList<QStringList> lastCheckTable() const;
    QList<QStringList> lastListTable() const;

    CheckResultDialog& resultDialog() const { return *m_result; }
    NothingDueNotice& emptyDialog() const { return *m_empty; }
    BirthdayListOptionsDialog& listDialog() const { return *m_listOptions; }
    BirthdayMailDialog& mailDialog() const { return *m_mailOptions; }

private:
    void goToProgram(const BirthdayCheck::Entry& entry);
    void finish();

    CommandContext& m_context;
    MailCommands& m_mail;
    AppServices m_services;
    CheckResultDialog* m_result = nullptr;
    NothingDueNotice* m_empty = nullptr;
    BirthdayListOptionsDialog* m_listOptions = nullptr;
    BirthdayMailDialog* m_mailOptions = nullptr;
    QList<BirthdayCheck::Entry> m_lastCheck;
    QList<QStringList> m_lastList;
};
