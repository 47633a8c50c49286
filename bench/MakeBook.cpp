// Writes a generated address book into a folder: kontura_make_book COUNT FOLDER [BIRTHDAYS].
// BIRTHDAYS receives the same people's birthdays in the classic reminder's format, one
// "Name=DD/MM/YYYY" line each, so both programs can be timed on the same data.
#include "DatabaseGenerator.h"
#include "config/ConfigFile.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool writeBirthdays(const QString& path, const QList<AddressRecord>& records, QString* error)
{
    QByteArray lines;
    for (const AddressRecord& record : records) {
        const QDate birthday = QDate::fromString(record.field(Field::Geburtstag), Qt::ISODate);
        if (!birthday.isValid())
            continue;
        // "=" ends the name in that format.
        QString name = record.field(Field::Vorname) + u' ' + record.field(Field::NachnameFirma);
        name.remove(u'=');
        lines += name.toUtf8() + '=' + birthday.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool isNumber = false;
    const int count = arguments.value(1).toInt(&isNumber);
    if (!isNumber || count < 0 || arguments.size() < 3 || arguments.size() > 4) {
        QTextStream(stderr) << "Aufruf: kontura_make_book ANZAHL ORDNER [GEBURTSTAGSDATEI]\n";
        return 2;
    }
    const QString folder = arguments[2] + QLatin1Char('/');
    const QList<AddressRecord> records = DatabaseGenerator::records(count);
    QString error;
    if (!QDir().mkpath(folder) || !DatabaseFile::write(folder + QStringLiteral("daten.kx"), records, u'|', &error) ||
        !ConfigFile::createDefault(folder + QStringLiteral("config.ini"))) {
        QTextStream(stderr) << "Schreiben fehlgeschlagen: " << error << '\n';
        return 2;
    }
    if (arguments.size() == 4 &&
        (!QDir().mkpath(QFileInfo(arguments[3]).absolutePath()) || !writeBirthdays(arguments[3], records, &error))) {
        QTextStream(stderr) << "Schreiben fehlgeschlagen: " << error << '\n';
        return 2;
    }
    return 0;
}
