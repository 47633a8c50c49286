/*
 * Runs the birthday check from a terminal: it parses the options, takes the reference day from
 * --date or the clock, loads the settings and then reads only the records the check options ask
 * for, in file order. BirthdayCheck::run orders the few results it reports. Each entry is printed
 * as days, a tab and the text before any notification is tried. No entries means status 1 and no
 * notification. With --notify, a failed notification turns the status into 2 even though the lines
 * are already printed.
 */
#include "CheckCommand.h"

#include "TerminalData.h"
#include "birthdays/BirthdayCheck.h"
#include "birthdays/ReminderNotice.h"
#include "platform/DesktopNotifier.h"
#include "records/RecordListModel.h"

#include <QCollator>

namespace CheckCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err,
        DesktopNotifier& notifier)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Geburtstags-Check ohne Fenster: eine Zeile je Eintrag (Tage, Tabulator, Text).\n"
                       "Rückgabewert 0: etwas gefunden, 1: nichts, 2: Fehler."));
    const QCommandLineOption notify(QStringLiteral("notify"),
                                    QStringLiteral("Zusätzlich eine Desktop-Benachrichtigung zeigen, wenn etwas "
                                                   "ansteht."));
    parser.addOption(notify);
    if (const auto status = TerminalData::parse(parser, QStringLiteral("check"), arguments, out, err))
        return *status;
    const auto today = TerminalData::today(parser, err);
    if (!today)
        return 2;
    auto data = TerminalData::loadSettings(parser, programDirectory, err);
    if (!data)
        return 2;
    const auto options = BirthdayCheck::Options::from(data->settings, *today);
    // Before the first save nothing can be due; a login script must stay quiet then.
    if (!data->readRecords(err, TerminalData::MissingDatabase::Empty, TerminalData::Order::AsInFile,
                           BirthdayCheck::recordsToRead(options)))
        return 2;

    // Handed to BirthdayCheck::run, which orders the results itself, since the records were read
    // in file order.
    const QCollator names = RecordListModel::nameCollator();
    const auto entries = BirthdayCheck::run(data->records, options, &names);
    for (const auto& entry : entries)
        out << entry.daysCell() << '\t' << entry.display << '\n';
    // Flushed before the notification, so the lines reach the terminal even when notify fails and
    // the status becomes 2.
    out.flush();
    if (entries.isEmpty())
        return 1;

    if (parser.isSet(notify)) {
        const auto notice = ReminderNotice::from(entries);
        QString error;
        if (!notifier.notify(notice.summary, notice.body, &error)) {
            err << "Die Benachrichtigung kann nicht gezeigt werden: " << error << Qt::endl;
            return 2;
        }
    }
    return 0;
}

} // namespace CheckCommand
