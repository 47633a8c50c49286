/*
 * Holds the steps the windowless commands share. parse adds the common --date and --data-dir
 * options and --help, parses, and checks the count of positional arguments. today and loadSettings
 * read those same option objects back from the parser, so parse must run on the parser first.
 * loadSettings starts from the built-in defaults and replaces them with config.ini when it exists.
 * readRecords then reads the database through a temporary AddressBook and, for Order::ByName,
 * sorts the records the way the window's list does.
 */
#include "TerminalData.h"

#include "app/AddressBook.h"
#include "config/ConfigFile.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "records/FieldCatalog.h"

#include <QFileInfo>

namespace {

// Kept at namespace scope so that parse adds, and today and loadSettings query, the same option
// objects.
const QCommandLineOption kDate(QStringLiteral("date"), QStringLiteral("Stichtag statt heute."),
                               QStringLiteral("JJJJ-MM-TT"));
const QCommandLineOption kDataDir(QStringLiteral("data-dir"),
                                  QStringLiteral("Ordner mit config.ini und der Datenbank-Datei."),
                                  QStringLiteral("ordner"));

} // namespace

std::optional<int> TerminalData::parse(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                                       QTextStream& out, QTextStream& err, qsizetype positionals)
{
    parser.addOptions({kDate, kDataDir});
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl;
        return 2;
    }
    if (parser.isSet(help)) {
        // Qt names the program alone in the first line; the command belongs there too.
        QString help = parser.helpText();
        const qsizetype firstLineEnd = help.indexOf(u'\n');
        const qsizetype nameEnd = help.indexOf(QStringLiteral(" ["));
        // Example: a first line "Usage: kontura [options]" becomes "Usage: kontura check
        // [options]"; without " [" in the first line the text stays as Qt wrote it.
        if (nameEnd > 0 && nameEnd < firstLineEnd)
            help.insert(nameEnd, u' ' + command);
        out << help;
        out.flush();
        return 0;
    }
    if (parser.positionalArguments().size() > positionals) {
        // value(positionals) is the first surplus argument; with one expected and "a b" given, b
        // is named.
        err << "Unbekanntes Argument: " << parser.positionalArguments().value(positionals) << Qt::endl;
        return 2;
    }
    if (parser.positionalArguments().size() < positionals) {
        err << "Es fehlt ein Argument; --help zeigt den Aufruf." << Qt::endl;
        return 2;
    }
    return std::nullopt;
}

std::optional<QDate> TerminalData::today(const QCommandLineParser& parser, QTextStream& err)
{
    if (!parser.isSet(kDate))
        return QDate::currentDate();
    // Only ISO form is accepted; a day that does not exist or any other format yields an invalid
    // date.
    const QDate date = QDate::fromString(parser.value(kDate), Qt::ISODate);
    if (!date.isValid()) {
        err << "Ungültiges Datum: " << parser.value(kDate) << " (erwartet: JJJJ-MM-TT)" << Qt::endl;
        return std::nullopt;
    }
    return date;
}

std::optional<TerminalData> TerminalData::loadSettings(const QCommandLineParser& parser,
                                                       const QString& programDirectory, QTextStream& err)
{
    TerminalData data;
    data.paths = AppPaths::determine(programDirectory, parser.value(kDataDir));
    // Defaults come first, so a data folder without config.ini still gets complete settings.
    data.settings = Settings::read(IniDocument(DefaultConfig::fileLines()));
    if (QFileInfo::exists(data.paths.configPath())) {
        QString error;
        auto read = ConfigFile::readSettings(data.paths.configPath(), &error);
        if (!read) {
            err << "Die Konfigurationsdatei " << data.paths.configPath() << " kann nicht gelesen werden: " << error
                << Qt::endl;
            return std::nullopt;
        }
        // An existing config.ini replaces the defaults as a whole rather than being merged into
        // them.
        data.settings = std::move(*read);
    }
    return data;
}

std::optional<TerminalData> TerminalData::load(const QCommandLineParser& parser, const QString& programDirectory,
                                               QTextStream& err, MissingDatabase missing, Order order)
{
    auto data = loadSettings(parser, programDirectory, err);
    if (!data || !data->readRecords(err, missing, order))
        return std::nullopt;
    return data;
}

bool TerminalData::readRecords(QTextStream& err, MissingDatabase missing, Order order,
                               const DatabaseFile::Selection& selection)
{
    AddressBook book;
    book.setLocation(paths);
    book.setSettings(settings);
    const QString database = book.store().paths().database;
    // A dangling link is no fresh install: it stays an error.
    if (missing == MissingDatabase::Empty && !QFileInfo(database).isSymLink() && !book.store().exists())
        return true;
    QString error;
    DatabaseFile::Selection wanted = selection;
    // The sort needs the name field, so it is added to any narrower selection.
    if (order == Order::ByName)
        wanted.fields |= DatabaseFile::fieldMask({Field::NachnameFirma});
    auto found = book.readRecords(&error, wanted);
    if (!found) {
        err << "Die Datenbank-Datei " << database << " kann nicht gelesen werden: " << error << Qt::endl;
        return false;
    }
    records = std::move(*found);
    if (order == Order::ByName) {
        // The window sorts the list by name, and the results follow the list's order.
        RecordListModel list;
        // std::exchange moves the list into the model and leaves records empty until the sorted
        // list comes back.
        list.setRecords(std::exchange(records, {}), RecordListModel::SearchTexts::Skip);
        records = list.records();
    }
    return true;
}
