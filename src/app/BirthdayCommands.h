#pragma once

#include "MainWindow.h"
#include "birthdays/BirthdayCheck.h"

#include <QObject>

class CheckResultDialog;
class NothingDueNotice;
class BirthdayListOptionsDialog;
class BirthdayMailDialog;

// The main window's birthday commands: the check with its two dialogs, the reminder start and the
// birthday list. They work on the window's list through its public operations.
class BirthdayCommands final : public QObject
{
    Q_OBJECT

public:
    BirthdayCommands(MainWindow& window, MainWindow::Services services);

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

    MainWindow& m_window;
    MainWindow::Services m_services;
    CheckResultDialog* m_result = nullptr;
    NothingDueNotice* m_empty = nullptr;
    BirthdayListOptionsDialog* m_listOptions = nullptr;
    BirthdayMailDialog* m_mailOptions = nullptr;
    QList<BirthdayCheck::Entry> m_lastCheck;
    QList<QStringList> m_lastList;
};
