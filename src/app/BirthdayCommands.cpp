#include "BirthdayCommands.h"

#include "birthdays/BirthdayList.h"
#include "birthdays/TOKBottomDlg.h"
#include "birthdays/TOKBottomDlg1.h"
#include "birthdays/TOKBottomDlg5.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

#include <QApplication>
#include <QTreeView>

BirthdayCommands::BirthdayCommands(TForm1& window, TForm1::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
    m_result = new TOKBottomDlg(&window);
    m_empty = new TOKBottomDlg1(&window);
    m_listOptions = new TOKBottomDlg5(&window);
    connect(m_result, &TOKBottomDlg::recordRequested, this, &BirthdayCommands::BitBtnZumProgrammClick);
    // The birthday mail arrives with the mail window; until then its button stays hidden.
    m_result->setMailVisible(false);
}

void BirthdayCommands::finish()
{
    m_window.ButtonSetButtonsAuf();
    m_window.listView().setFocus();
}

void BirthdayCommands::ButtonGeburtstagscheckClick()
{
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Geburtstags-Check gestartet!"));
    try {
        const Settings& settings = m_window.settings();
        m_lastCheck = BirthdayCheck::run(m_window.recordList().records(),
                                         BirthdayCheck::Options::from(settings, m_services.clock.today()));
        if (!m_lastCheck.isEmpty()) {
            m_result->showEntries(m_lastCheck);
            m_services.dialogs.run(*m_result);
        } else {
            m_empty->setLimits(settings.daysAfter, settings.daysBefore);
            m_services.dialogs.run(*m_empty);
        }
        m_window.setStatus(QStringLiteral("Geburtstags-Check beendet!"));
    } catch (const std::exception&) {
        m_window.setStatus(QStringLiteral("Abbruch beim Geburtstags-Check!"));
    }
    finish();
}

void BirthdayCommands::BitBtnZumProgrammClick(const BirthdayCheck::Entry& entry)
{
    // With several matches the last one ends up selected, so only that one needs selecting.
    const QList<AddressRecord>& records = m_window.recordList().records();
    for (qsizetype row = records.size() - 1; row >= 0; --row) {
        if (BirthdayCheck::matches(entry, records[row])) {
            m_window.selectRow(int(row));
            m_window.listView().setFocus();
            return;
        }
    }
}

bool BirthdayCommands::reminderStart()
{
    m_result->clearProgramRequested();
    m_result->setQuitVisible(true);
    ButtonGeburtstagscheckClick();
    m_window.showMinimized();
    if (!m_result->programRequested())
        return false;
    m_result->setQuitVisible(false);
    m_window.showNormal();
    return true;
}

void BirthdayCommands::ButtonGeburtstagslisteErstellenClick()
{
    const QString path = m_window.paths().resolve(m_window.settings().files.value(7));
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Geburtstagsliste wird erstellt und nach ") + path +
                       QStringLiteral(" gespeichert!"));
    // However the dialog is closed, the options as ticked then are used.
    m_services.dialogs.run(*m_listOptions);
    BirthdayList::Options options = m_listOptions->options();
    options.year = m_services.clock.today().year();

    m_lastList = BirthdayList::table(m_window.recordList().records());
    QString error;
    const auto lines = BirthdayList::lines(m_lastList, options, &error);
    if (!lines || !TextFile::writeLines(path, *lines, &error)) {
        m_window.setStatus(QStringLiteral("Abbruch beim Erzeugen der Geburtsatgsliste!"));
        finish();
        return;
    }
    m_window.setStatus(QStringLiteral("Geburtstagsliste wurde erfolgreich erstellt und nach ") + path +
                       QStringLiteral(" gespeichert!"));
    finish();
    if (!m_services.opener.openPath(path)) {
        QApplication::processEvents();
        m_services.prompts.showError(QStringLiteral("Fehler beim Anzeigen der Geburtstagsliste!"));
    }
}

QList<QStringList> BirthdayCommands::lastCheckTable() const
{
    return BirthdayCheck::table(m_lastCheck);
}

QList<QStringList> BirthdayCommands::lastListTable() const
{
    return QList<QStringList>{BirthdayList::headers()} + m_lastList;
}
