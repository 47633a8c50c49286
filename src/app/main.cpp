/*
 * Starts the program in one of three ways, chosen from the raw arguments before any Qt application
 * exists. A terminal command runs under a QCoreApplication and returns its own exit code; a help
 * or version request is printed by QCommandLineParser; otherwise, once a graphical session is
 * confirmed, the widget application starts. The platform services are built on main's stack before
 * the main window and passed to it by reference, so they are destroyed after it. The window
 * restores its placement and is shown before the event loop runs.
 */
#include "GermanTranslation.h"
#include "KonturaApplication.h"
#include "MainWindow.h"
#include "app/Version.h"
#include "cli/BirthdayListCommand.h"
#include "cli/CheckCommand.h"
#include "cli/OutputCommandLine.h"
#include "cli/SyncCommand.h"
#include "platform/Clock.h"
#include "platform/DBusDesktopNotifier.h"
#include "platform/GraphicalSession.h"
#include "platform/QtClipboard.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtPrinter.h"
#include "platform/QtUserPrompts.h"
#include "platform/XlsxSpreadsheet.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

using TerminalCommand = int (*)(const QStringList&, const QString&, QTextStream&, QTextStream&);

// The desktop notifier exists only for the check command and lives only as long as that run.
int runCheck(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    DBusDesktopNotifier notifier;
    return CheckCommand::run(arguments, programDirectory, out, err, notifier);
}

// Only the first argument selects a command, by exact match; any other first word gives nullptr
// and falls through to help or the window. "kontura sync --data-dir x" gives SyncCommand::run.
TerminalCommand terminalCommand(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "check") == 0)
        return &runCheck;
    if (argc > 1 && qstrcmp(argv[1], "birthday-list") == 0)
        return &BirthdayListCommand::run;
    if (argc > 1 && qstrcmp(argv[1], "export") == 0)
        return &OutputCommandLine::runExport;
    if (argc > 1 && qstrcmp(argv[1], "import-csv") == 0)
        return &OutputCommandLine::runImportCsv;
    if (argc > 1 && qstrcmp(argv[1], "import-vcard") == 0)
        return &OutputCommandLine::runImportVcard;
    if (argc > 1 && qstrcmp(argv[1], "sync") == 0)
        return &SyncCommand::run;
    return nullptr;
}

// Scans every argument, not only the first, since help or version may follow "g" or --data-dir;
// matching is exact, so "--helpme" is not help.
bool asksForHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (qstrcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Shared by the help path and the window path, so both describe the same options; name and version
// are what --version prints.
void describe(QCoreApplication& app, QCommandLineParser& parser, const QCommandLineOption& dataDir)
{
    app.setApplicationName(QStringLiteral("Kontura"));
    app.setApplicationVersion(QLatin1StringView(Kontura::kVersion));
    parser.setApplicationDescription(
        QStringLiteral("Adressbuch mit Geburtstagserinnerung\n\n"
                       "Ohne Fenster:\n"
                       "  kontura check [--notify] [--date JJJJ-MM-TT] [--data-dir ORDNER]\n"
                       "      Geburtstags-Check: eine Zeile je Eintrag (Tage, Tabulator, Text);\n"
                       "      mit --notify zusätzlich als Desktop-Benachrichtigung.\n"
                       "      Rückgabewert 0: etwas gefunden, 1: nichts, 2: Fehler.\n"
                       "  kontura birthday-list [--date JJJJ-MM-TT] [--with-age] [--with-phone]\n"
                       "                        [--out DATEI] [--data-dir ORDNER]\n"
                       "      Schreibt die Geburtstagsliste (Datei8 der config.ini oder DATEI),\n"
                       "      ohne sie zu öffnen, und gibt ihren Pfad aus.\n"
                       "      Rückgabewert 0: geschrieben, 2: Fehler.\n"
                       "  kontura export text|addresses|html|csv|vcard|ical|xlsx\n"
                       "                 [--vcard-version 3.0|4.0] [--out DATEI] [--data-dir ORDNER]\n"
                       "      Schreibt die Liste als Textdatei (alle Informationen oder nur\n"
                       "      Adressdaten), Webseite, Mail-CSV, vCards, die Geburtstage,\n"
                       "      Jahrestage und Todestage als Kalender (iCalendar) oder als\n"
                       "      Arbeitsmappe (xlsx), ohne sie zu öffnen.\n"
                       "      Rückgabewert 0: geschrieben, 1: Arbeitsmappe mit gekürzten Zellen\n"
                       "      geschrieben, 2: Fehler.\n"
                       "  kontura import-csv DATEI [--data-dir ORDNER]\n"
                       "      Fügt die Datensätze einer Mailprogramm-CSV-Datei hinzu und speichert.\n"
                       "  kontura import-vcard DATEI [--data-dir ORDNER]\n"
                       "      Fügt die Karten einer vCard-Datei (2.1, 3.0, 4.0) hinzu und speichert.\n"
                       "  kontura sync [--data-dir ORDNER]\n"
                       "      Gleicht das Adressbuch mit dem CardDAV-Server ab (Abschnitt CardDAV der\n"
                       "      config.ini). Rückgabewert 0: abgeglichen, 1: Konflikte als zweite\n"
                       "      Datensätze erhalten, 2: Fehler.\n"
                       "  --date steht für den heutigen Tag; --help nach dem Befehl zeigt seine Optionen."));
    // These add the help and version options that asksForHelpOrVersion looks for; process()
    // answers them by printing and exiting.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(dataDir);
    // The optional "g" is read as the first positional argument and passed to the window as its
    // first argument.
    parser.addPositionalArgument(QStringLiteral("g"), QStringLiteral("Als Geburtstagserinnerung starten."),
                                 QStringLiteral("[g]"));
}

} // namespace

int main(int argc, char** argv)
{
    // Under a file-size limit (ulimit -f) the kernel would kill the process at the first save, and the
    // unsaved records with it; ignored, the write fails with EFBIG and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);

    // Commands for terminals, and --help, run without a display, so they must not start the widget
    // application.
    if (const TerminalCommand command = terminalCommand(argc, argv)) {
        // A core application needs no display, so these commands also run without a graphical
        // session.
        QCoreApplication app(argc, argv);
        GermanTranslation::install(app);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // arguments() starts with the program name; removing index 1 drops the command word, so
        // [kontura, export, csv] becomes [kontura, csv].
        QStringList arguments = app.arguments();
        arguments.removeAt(1);
        // The command's return value becomes the process exit code, as the help text lists.
        return command(arguments, QCoreApplication::applicationDirPath(), out, err);
    }

    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Ordner für config.ini und die Datenbank-Datei."),
                                     QStringLiteral("ordner"));
    // Checked before the display test, so help and version also work without a display.
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        GermanTranslation::install(app);
        QCommandLineParser parser;
        describe(app, parser, dataDir);
        parser.process(app); // prints and exits
        return 0;
    }

    // Collected by hand, since no Qt application exists yet to give them.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const QString noDisplay =
        GraphicalSession::missingDisplayMessage(QProcessEnvironment::systemEnvironment(), rawArguments);
    // Without a graphical session the process ends with the message on stderr and exit code 2, the
    // code the terminal commands use for errors.
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", noDisplay.toLocal8Bit().constData());
        return 2;
    }
    // The guard exists only while KonturaApplication is constructed; reset destroys it right
    // after.
    std::optional<GraphicalSession::StartGuard> startGuard(std::in_place);
    KonturaApplication app(argc, argv);
    startGuard.reset();
    GermanTranslation::install(app);
    QCommandLineParser parser;
    describe(app, parser, dataDir);
    // Unknown options make process print an error and end the program before any window is built.
    parser.process(app);

    SystemClock clock;
    QtUserPrompts prompts;
    QtDesktopOpener opener;
    QtDialogRunner dialogs;
    QtPrinter printer;
    XlsxSpreadsheet spreadsheet(XlsxSpreadsheet::cacheFolder(), opener);
    QtClipboard clipboard;
    // Seven services, then the three launch values: program directory, the --data-dir value (empty
    // when absent) and the first positional argument (empty when none).
    MainWindow window(
        {prompts, clock, opener, dialogs, printer, spreadsheet, clipboard},
        {QCoreApplication::applicationDirPath(), parser.value(dataDir), parser.positionalArguments().value(0)});
    prompts.setParent(&window);
    // Placement is restored before show, so the window first appears where it was left.
    window.restorePlacement();
    window.show();
    // The event loop's return value is the exit code.
    return app.exec();
}
