#include "BirthdayListCommand.h"
#include "CheckCommand.h"
#include "KonturaApplication.h"
#include "TForm1.h"
#include "platform/Clock.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtUserPrompts.h"

#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Commands for terminals run without a display, so they must not start the widget application.
    using TerminalCommand = int (*)(const QStringList&, const QString&, QTextStream&, QTextStream&);
    TerminalCommand command = nullptr;
    if (argc > 1 && qstrcmp(argv[1], "check") == 0)
        command = &CheckCommand::run;
    else if (argc > 1 && qstrcmp(argv[1], "birthday-list") == 0)
        command = &BirthdayListCommand::run;
    if (command) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        QStringList arguments = app.arguments();
        arguments.removeAt(1);
        return command(arguments, QCoreApplication::applicationDirPath(), out, err);
    }

    KonturaApplication app(argc, argv);
    app.installGermanTranslation();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Adressbuch mit Geburtstagserinnerung\n\n"
                       "Ohne Fenster:\n"
                       "  kontura check [--date JJJJ-MM-TT] [--data-dir ORDNER]\n"
                       "      Geburtstags-Check: eine Zeile je Eintrag (Tage, Tabulator, Text).\n"
                       "      Rückgabewert 0: etwas gefunden, 1: nichts, 2: Fehler.\n"
                       "  kontura birthday-list [--date JJJJ-MM-TT] [--with-age] [--with-phone]\n"
                       "                        [--out DATEI] [--data-dir ORDNER]\n"
                       "      Schreibt die Geburtstagsliste (Datei8 der config.ini oder DATEI),\n"
                       "      ohne sie zu öffnen, und gibt ihren Pfad aus.\n"
                       "      Rückgabewert 0: geschrieben, 2: Fehler.\n"
                       "  --date steht für den heutigen Tag; --help nach dem Befehl zeigt seine Optionen."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Ordner für config.ini und die Datenbank-Datei."),
                                     QStringLiteral("ordner"));
    parser.addOption(dataDir);
    parser.addPositionalArgument(QStringLiteral("g"), QStringLiteral("Als Geburtstagserinnerung starten."), "[g]");
    parser.process(app);

    SystemClock clock;
    QtUserPrompts prompts;
    QtDesktopOpener opener;
    QtDialogRunner dialogs;
    TForm1 window({prompts, clock, opener, dialogs}, {QCoreApplication::applicationDirPath(), parser.value(dataDir),
                                                      parser.positionalArguments().value(0)});
    prompts.setParent(&window);
    window.restorePlacement();
    window.show();
    return app.exec();
}
