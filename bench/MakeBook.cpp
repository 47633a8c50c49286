// Writes a generated address book into a folder: kontura_make_book COUNT FOLDER.
#include "DatabaseGenerator.h"
#include "config/ConfigFile.h"
#include "records/DatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool isNumber = false;
    const int count = arguments.value(1).toInt(&isNumber);
    if (!isNumber || count < 0 || arguments.size() != 3) {
        QTextStream(stderr) << "Aufruf: kontura_make_book ANZAHL ORDNER\n";
        return 2;
    }
    const QString folder = arguments[2] + QLatin1Char('/');
    QString error;
    if (!QDir().mkpath(folder) ||
        !DatabaseFile::write(folder + QStringLiteral("daten.kx"), DatabaseGenerator::records(count), u'|', &error) ||
        !ConfigFile::createDefault(folder + QStringLiteral("config.ini"))) {
        QTextStream(stderr) << "Schreiben fehlgeschlagen: " << error << '\n';
        return 2;
    }
    return 0;
}
