#pragma once

#include "TForm1.h"
#include "birthdays/BirthdayCheck.h"

#include <QObject>

class TOKBottomDlg;
class TOKBottomDlg1;
class TOKBottomDlg5;
class TOKBottomDlg6;

// The main window's birthday commands: the check with its two dialogs, the reminder start and the
// birthday list. They work on the window's list through its public operations.
class BirthdayCommands final : public QObject
{
    Q_OBJECT

public:
    BirthdayCommands(TForm1& window, TForm1::Services services);

    void ButtonGeburtstagscheckClick();
    void ButtonGeburtstagslisteErstellenClick();
    // "Export --> Kalender (iCal)": the watched dates as an .ics file at a place the user chooses.
    void ExportKalenderClick();
    // "Geburtstags-Mail schreiben": one mail per ticked entry of the result dialog, in list order.
    void ButtoneMailClick();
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

    TOKBottomDlg& resultDialog() const { return *m_result; }
    TOKBottomDlg1& emptyDialog() const { return *m_empty; }
    TOKBottomDlg5& listDialog() const { return *m_listOptions; }
    TOKBottomDlg6& mailDialog() const { return *m_mailOptions; }

private:
    void BitBtnZumProgrammClick(const BirthdayCheck::Entry& entry);
    void finish();

    TForm1& m_window;
    TForm1::Services m_services;
    TOKBottomDlg* m_result = nullptr;
    TOKBottomDlg1* m_empty = nullptr;
    TOKBottomDlg5* m_listOptions = nullptr;
    TOKBottomDlg6* m_mailOptions = nullptr;
    QList<BirthdayCheck::Entry> m_lastCheck;
    QList<QStringList> m_lastList;
};
