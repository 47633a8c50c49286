/*
 * Runs the birthday check without a window. It parses --date and --data-dir, then reads the
 * settings and the database without writing anything, then prints each due entry. The settings
 * start from the built-in defaults and are replaced as a whole by config.ini when that file
 * exists. The records pass through the same sorted list model the window uses before
 * BirthdayCheck::run sees them.
 */
#include "CheckCommand.h"

#include "AppPaths.h"
#include "birthdays/BirthdayCheck.h"
#include "config/ConfigFile.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "platform/TextFile.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace CheckCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Stichtag statt heute."),
                                  QStringLiteral("JJJJ-MM-TT"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Datenordner."),
                                     QStringLiteral("ordner"));
    parser.addOptions({date, dataDir});
    // An unknown option or a missing value ends here with status 2 and the parser's own message.
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl;
        return 2;
    }

    QDate today = QDate::currentDate();
    if (parser.isSet(date)) {
        // Only the JJJJ-MM-TT form parses; any other form gives an invalid date, and the run ends
        // with status 2.
        today = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!today.isValid()) {
            err << "Ungültiges Datum: " << parser.value(date) << " (erwartet: JJJJ-MM-TT)" << Qt::endl;
            return 2;
        }
    }

    // Reads only: a missing config.ini means the defaults, and nothing is created.
    const AppPaths paths = AppPaths::determine(programDirectory, parser.value(dataDir));
    // The defaults come from the built-in config text, so the check also runs where no config.ini
    // exists.
    Settings settings = Settings::read(IniDocument(DefaultConfig::fileLines()));
    if (QFileInfo::exists(paths.configPath())) {
        QString error;
        auto read = ConfigFile::readSettings(paths.configPath(), &error);
        if (!read) {
            err << "Die Konfigurationsdatei " << paths.configPath() << " kann nicht gelesen werden: " << error
                << Qt::endl;
            return 2;
        }
        settings = std::move(*read);
    }

    // files[0] is the database name; an empty list yields an empty name, which resolve turns into
    // the data folder itself, and that folder cannot be read as a file.
    const QString database = paths.resolve(settings.files.value(0));
    QString error;
    const auto bytes = TextFile::readBytes(database, &error);
    if (!bytes) {
        err << "Die Datenbank-Datei " << database << " kann nicht gelesen werden: " << error << Qt::endl;
        return 2;
    }
    // The check walks the list in the order the window shows it: sorted by name.
    RecordListModel list;
    list.setRecords(DatabaseFile::parse(*bytes, settings.separator).records);

    const QStringList captions = settings.columnCaptions();
    BirthdayCheck::Options options;
    // The field constants are reduced by one to index the caption list.
    options.birthdayCaption = captions.value(Field::Geburtstag - 1);
    options.anniversaryCaption = captions.value(Field::Jahrestag - 1);
    options.deathCaption = captions.value(Field::Todestag - 1);
    options.daysBefore = settings.daysBefore;
    options.daysAfter = settings.daysAfter;
    options.today = today;
    const auto entries = BirthdayCheck::run(list.records(), options);
    for (const auto& entry : entries)
        out << entry.days << '\t' << entry.display << '\n';
    // Flushed before returning, so the lines reach the stream before the exit status is handed
    // back.
    out.flush();
    return entries.isEmpty() ? 1 : 0;
}

} // namespace CheckCommand
