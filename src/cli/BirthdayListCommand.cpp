/*
 * Builds the birthday list without a window. It parses the options, determines today's date, loads
 * the address data and asks BirthdayList for the lines. It writes the lines to --out if that is
 * given, and otherwise to the configured birthday list file, then prints the path. The command
 * returns 0 when the file is written and 2 on any failure.
 */
#include "BirthdayListCommand.h"

#include "TerminalData.h"
#include "birthdays/BirthdayList.h"
#include "platform/TextFile.h"

namespace BirthdayListCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Geburtstagsliste ohne Fenster: schreibt die Datei (Datei8 der config.ini oder --out).\n"
                       "Rückgabewert 0: geschrieben, 2: Fehler."));
    const QCommandLineOption withAge(QStringLiteral("with-age"),
                                     QStringLiteral("Mit Angabe, welcher Geburtstag dieses Jahr ansteht."));
    const QCommandLineOption withPhone(QStringLiteral("with-phone"), QStringLiteral("Mit Telefonnummern (privat)."));
    const QCommandLineOption outFile(QStringLiteral("out"), QStringLiteral("Ausgabedatei statt Datei8."),
                                     QStringLiteral("datei"));
    parser.addOptions({withAge, withPhone, outFile});
    // TerminalData::parse returns a value only when the command should end at once, and that value
    // becomes the exit status.
    if (const auto status = TerminalData::parse(parser, QStringLiteral("birthday-list"), arguments, out, err))
        return *status;
    const auto today = TerminalData::today(parser, err);
    if (!today)
        return 2;
    const auto data = TerminalData::load(parser, programDirectory, err);
    if (!data)
        return 2;

    // Only the year of the given date goes into the options. It determines which birthday is
    // described as coming up this year.
    const BirthdayList::Options options{parser.isSet(withAge), parser.isSet(withPhone), today->year()};
    QString error;
    const auto lines = BirthdayList::lines(BirthdayList::table(data->records), options, &error);
    if (!lines) {
        err << "Die Geburtstagsliste kann nicht erstellt werden: " << error << Qt::endl;
        return 2;
    }
    // --out takes precedence. Without it, the path comes from the loaded settings for the birthday
    // list file.
    const QString path =
        parser.isSet(outFile) ? parser.value(outFile) : data->paths.resolve(data->settings, DataFile::BirthdayList);
    if (!TextFile::writeLines(path, *lines, &error)) {
        err << "Die Geburtstagsliste kann nicht nach " << path << " geschrieben werden: " << error << Qt::endl;
        return 2;
    }
    // Only the path goes to out, so a script can read where the file went. Messages go to err.
    out << path << '\n';
    out.flush();
    return 0;
}

} // namespace BirthdayListCommand
