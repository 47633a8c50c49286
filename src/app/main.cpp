#include "CheckCommand.h"
#include "KonturaApplication.h"
#include "TForm1.h"
#include "platform/Clock.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtUserPrompts.h"

#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Commands for terminals run without a display, so they must not start the widget application.
    if (argc > 1 && qstrcmp(argv[1], "check") == 0) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        QStringList arguments = app.arguments();
        arguments.removeAt(1);
        return CheckCommand::run(arguments, QCoreApplication::applicationDirPath(), out, err);
    }

    KonturaApplication app(argc, argv);
    app.installGermanTranslation();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adressbuch mit Geburtstagserinnerung\n\n"
        "Ohne Fenster:\n"
        "  kontura check [--date JJJJ-MM-TT] [--data-dir ORDNER]\n"
        "      Geburtstags-Check: eine Zeile je Eintrag (Tage, Tabulator, Text).\n"
        "      Rückgabewert 0: etwas gefunden, 1: nichts, 2: Fehler."));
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
    TForm1 window({prompts, clock, opener}, {QCoreApplication::applicationDirPath(), parser.value(dataDir),
                                             parser.positionalArguments().value(0)});
    prompts.setParent(&window);
    window.restorePlacement();
    window.show();
    return app.exec();
}
