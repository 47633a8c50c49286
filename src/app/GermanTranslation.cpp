/*
 * Installs whichever of Qt's two German catalogues are found in the Qt translations folder, then
 * sets German (Germany) as the default locale.
 */
#include "GermanTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace GermanTranslation {

void install(QCoreApplication& app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {QStringLiteral("qtbase_de"), QStringLiteral("qt_de")}) {
        // Each translator is owned by app and lives as long as it; one that fails to load is
        // deleted at once, so a missing catalogue is skipped without a message.
        auto* translator = new QTranslator(&app);
        if (translator->load(name, folder))
            app.installTranslator(translator);
        else
            delete translator;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace GermanTranslation
