#include "KonturaApplication.h"
#include "TForm1.h"
#include "platform/Clock.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtUserPrompts.h"

#include <QCommandLineParser>

int main(int argc, char** argv)
{
    KonturaApplication app(argc, argv);
    app.installGermanTranslation();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Adressbuch mit Geburtstagserinnerung"));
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
