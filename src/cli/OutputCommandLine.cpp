/*
 * Implements the windowless export and import commands. runExport checks the kind and
 * --vcard-version, then reads the records sorted by name (only the fields csv and html need). It
 * then either hands them to exportWorkbook or streams them into the configured or --out file and
 * prints its path. Both imports go through readImportInput, which parses one positional file,
 * reads its bytes and loads the settings. They then parse the bytes and pass the records to
 * appendAndSave, which locks the data folder, loads the database through an AddressBook, inserts
 * and saves. Each command returns 0, 1 for a partial result, or 2 on an error.
 */
#include "OutputCommandLine.h"

#include "TerminalData.h"
#include "app/AddressBook.h"
#include "birthdays/CalendarExport.h"
#include "output/HtmlExport.h"
#include "output/MailCsv.h"
#include "output/RecordTextBlock.h"
#include "output/SpreadsheetExport.h"
#include "output/VCardReader.h"
#include "output/VCardWriter.h"
#include "platform/DesktopOpener.h"
#include "platform/TextFile.h"
#include "platform/XlsxSpreadsheet.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QDir>

namespace OutputCommandLine {

namespace {

// Adds records to the database at their sorted places and saves it with the usual backup rotation, as
// the window's import and "Abspeichern" do. False after a message on err.
bool appendAndSave(const TerminalData& data, QList<AddressRecord> records, QTextStream& err)
{
    AddressBook book;
    book.setLocation(data.paths);
    book.setSettings(data.settings);
    // A window open on the same address book would overwrite what is added here at its next save.
    if (book.lockFolder(5000) == FolderLock::Result::HeldElsewhere) {
        err << "Das Adressbuch im Ordner " << QDir::toNativeSeparators(data.paths.dataDirectory) << " ist geöffnet ("
            << book.lockHolder() << "). Bitte schließen Sie es und versuchen Sie es erneut." << Qt::endl;
        return false;
    }
    const QString database = book.store().paths().database;
    // Read through the book, so saving treats an older file format as the window would.
    QString error;
    // Only an Unreadable result aborts; any other load result goes on, and the new records are
    // inserted into whatever was loaded.
    if (book.load(&error, RecordListModel::SearchTexts::Skip) == AddressBook::LoadResult::Unreadable) {
        err << "Die Datenbank-Datei " << database << " kann nicht gelesen werden: " << error << Qt::endl;
        return false;
    }
    // records is taken by value and moved on here, so callers pass their lists with std::move and
    // keep no copy.
    book.records().insertRecords(std::move(records));
    if (!book.save(&error)) {
        err << "Die Datenbank-Datei " << database << " kann nicht gespeichert werden: " << error << Qt::endl;
        return false;
    }
    return true;
}

// What both imports start with: the options parsed, the import file read, the data folder loaded.
struct ImportInput
{
    QString file;
    QByteArray bytes;
    TerminalData data;
};

// nullopt with the exit status in status when the command ends here (help shown, or an error on err).
std::optional<ImportInput> readImportInput(QCommandLineParser& parser, const QString& command,
                                           const QStringList& arguments, const QString& programDirectory,
                                           QTextStream& out, QTextStream& err, int& status)
{
    // Exactly one positional argument, the import file, is required; help or a parse error ends
    // the command with the status parse chose.
    if (const auto parsed = TerminalData::parse(parser, command, arguments, out, err, 1)) {
        status = *parsed;
        return std::nullopt;
    }
    // From here every early return is an error, so status is 2 before the file or the settings are
    // touched.
    status = 2;
    // parse has already checked that exactly one positional argument is present, so constFirst has
    // an element to return.
    const QString file = parser.positionalArguments().constFirst();
    QString error;
    // The import file is read before the settings, so an unreadable import file is reported before
    // config.ini is looked at.
    auto bytes = TextFile::readBytes(file, &error);
    if (!bytes) {
        err << "Die Import-Datei " << file << " kann nicht gelesen werden: " << error << Qt::endl;
        return std::nullopt;
    }
    auto data = TerminalData::loadSettings(parser, programDirectory, err);
    if (!data)
        return std::nullopt;
    return ImportInput{file, std::move(*bytes), std::move(*data)};
}

// Without a window nothing is handed to a desktop program.
class NoDesktop final : public DesktopOpener
{
public:
    bool openUrl(const QUrl&) override { return false; }
};

// The list as the window's spreadsheet export writes it, into file or, without one, under a new name in
// the window's workbook folder; never opened. Exit status 0, 1 when cells were shortened, 2 on an error.
int exportWorkbook(const TerminalData& data, const QString& file, QTextStream& out, QTextStream& err)
{
    // Captions and rows as the window's list holds them.
    RecordListModel list;
    list.setCaptions(data.settings.columnCaptions());
    QList<QStringList> rows;
    // Each record gives its fields as one row, in the order readRecords left them (sorted by
    // name).
    for (const AddressRecord& record : data.records)
        rows.append(record.fields());
    NoDesktop desktop;
    // An empty file means --out was not given: the workbook gets a new name in the cache folder;
    // otherwise it goes exactly to file.
    XlsxSpreadsheet sheet = file.isEmpty() ? XlsxSpreadsheet(XlsxSpreadsheet::cacheFolder(), desktop)
                                           : XlsxSpreadsheet::atFile(file, desktop);
    QStringList shortened;
    try {
        // transfer returns the cells it had to shorten and throws SpreadsheetError on failure;
        // Show::No keeps the workbook closed, and the callback ignores every text it is given.
        shortened = SpreadsheetExport::transfer(sheet, list.captions(), rows, QStringLiteral("Adressbuch"),
                                                SpreadsheetExport::Show::No, [](const QString&) {});
    } catch (const SpreadsheetError& error) {
        err << QString::fromStdString(error.what()) << Qt::endl;
        return 2;
    }
    // The path is printed even when cells were shortened, since the workbook is written in that
    // case too.
    out << sheet.path() << '\n';
    out.flush();
    if (shortened.isEmpty())
        return 0;
    // Example: three shortened cells give the note for a count of 3, then their three names joined
    // by commas, and exit status 1.
    err << SpreadsheetExport::shortenedNote(shortened.size()) << ": " << shortened.join(QStringLiteral(", "))
        << Qt::endl;
    return 1;
}

// Maps the option's text to a writer version: "4.0" or "4" give V4_0, "3.0" or "3" give V3_0, and
// anything else, such as "2.1", gives nullopt so the caller can refuse it.
std::optional<VCardWriter::Version> vcardVersion(const QString& text)
{
    if (text == u"4.0" || text == u"4")
        return VCardWriter::Version::V4_0;
    if (text == u"3.0" || text == u"3")
        return VCardWriter::Version::V3_0;
    return std::nullopt;
}

} // namespace

int runExport(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Export ohne Fenster: text (alle Informationen) oder addresses (nur Adressdaten) nach Datei6,\n"
                       "html nach Datei7, csv (Mail) nach Datei9 der config.ini, vcard nach Adressen.vcf und ical\n"
                       "(Geburtstage, Jahrestage und Todestage als Kalender) nach Geburtstage.ics im Datenordner,\n"
                       "xlsx (Arbeitsmappe wie \"Export --> XLS\") unter neuem Namen nach ~/.cache/Kontura,\n"
                       "oder nach --out. Nichts davon wird geöffnet.\n"
                       "Rückgabewert 0: geschrieben, 1: xlsx geschrieben, aber Zellen gekürzt (mehr als 32.767\n"
                       "Zeichen oder Nullzeichen), 2: Fehler."));
    const QCommandLineOption outFile(QStringLiteral("out"), QStringLiteral("Ausgabedatei statt der konfigurierten."),
                                     QStringLiteral("datei"));
    parser.addOption(outFile);
    const QCommandLineOption version(QStringLiteral("vcard-version"),
                                     QStringLiteral("Für vcard: 4.0 (Standard) oder 3.0 für ältere Programme."),
                                     QStringLiteral("version"));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("art"),
                                 QStringLiteral("text, addresses, html, csv, vcard, ical oder xlsx"));
    // Exactly one positional argument, the kind, is required before anything is read.
    if (const auto status = TerminalData::parse(parser, QStringLiteral("export"), arguments, out, err, 1))
        return *status;
    const QString kind = parser.positionalArguments().constFirst();
    static const QStringList kinds = {QStringLiteral("text"), QStringLiteral("addresses"), QStringLiteral("html"),
                                      QStringLiteral("csv"),  QStringLiteral("vcard"),     QStringLiteral("ical"),
                                      QStringLiteral("xlsx")};
    // The kind is checked before the data folder is loaded, so a mistyped kind never reads
    // config.ini or the database.
    if (!kinds.contains(kind)) {
        err << "Unbekannte Art: " << kind << " (text, addresses, html, csv, vcard, ical oder xlsx)" << Qt::endl;
        return 2;
    }
    // Refused for other kinds rather than ignored; for example, "export html --vcard-version 3.0"
    // ends with status 2.
    if (parser.isSet(version) && kind != u"vcard") {
        err << "--vcard-version gilt nur für vcard" << Qt::endl;
        return 2;
    }
    // Without the option the default "4.0" is parsed, so cardVersion is set for every kind that
    // gets this far; with the option, an unknown value fails here.
    const auto cardVersion = vcardVersion(parser.isSet(version) ? parser.value(version) : QStringLiteral("4.0"));
    if (!cardVersion) {
        err << "Unbekannte vCard-Version: " << parser.value(version) << " (4.0 oder 3.0)" << Qt::endl;
        return 2;
    }
    // A failed loadSettings has already written its message; the !data test below turns it into
    // status 2 before readRecords is called.
    auto data = TerminalData::loadSettings(parser, programDirectory, err);
    // csv and html read only the fields their output shows; the other kinds pass an empty
    // selection.
    DatabaseFile::Selection fields;
    if (kind == u"csv")
        fields.fields = MailCsv::kFieldsExported;
    else if (kind == u"html")
        fields.fields = HtmlExport::kFieldsShown;
    // Records come sorted by name, and a missing database is an error here, unlike in the birthday
    // check.
    if (!data || !data->readRecords(err, TerminalData::MissingDatabase::Error, TerminalData::Order::ByName, fields))
        return 2;
    // parser.value is empty when --out is absent, which exportWorkbook takes as the cache folder.
    if (kind == u"xlsx")
        return exportWorkbook(*data, parser.value(outFile), out, err);

    // text and addresses share the list text file; only html and csv pick other config.ini
    // entries.
    DataFile file = DataFile::ListText;
    if (kind == u"html")
        file = DataFile::WebPage;
    else if (kind == u"csv")
        file = DataFile::MailCsv;
    // vCards and the calendar have no file name in config.ini; the window suggests the same names.
    const QString configured = kind == u"vcard"  ? data->paths.dataDirectory + QStringLiteral("Adressen.vcf")
                               : kind == u"ical" ? data->paths.dataDirectory + QStringLiteral("Geburtstage.ics")
                                                 : data->paths.resolve(data->settings, file);
    // --out replaces the path for every kind; for example, "export ical" without it writes
    // Geburtstage.ics under the data directory.
    const QString path = parser.isSet(outFile) ? parser.value(outFile) : configured;
    QString error;
    // Every kind is streamed into the file: the text is far larger than the list.
    bool written = false;
    // writeAtomically receives a callback that fills the given device and puts a reason into
    // reason on failure; every kind except csv uses it.
    if (kind == u"html") {
        written = TextFile::writeAtomically(
            path, [&](QIODevice& file, QString* reason) { return HtmlExport::write(data->records, file, reason); },
            &error);
    } else if (kind == u"vcard") {
        written = TextFile::writeAtomically(
            path,
            [&](QIODevice& file, QString* reason) {
                return VCardWriter::write(data->records, *cardVersion, file, reason);
            },
            &error);
    } else if (kind == u"ical") {
        // Calendar options are built once from the settings and the current time, before the file
        // is opened.
        const auto options = CalendarExport::Options::from(data->settings, QDateTime::currentDateTime());
        written = TextFile::writeAtomically(
            path,
            [&](QIODevice& file, QString* reason) {
                return CalendarExport::write(data->records, options, file, reason);
            },
            &error);
    } else if (kind == u"csv") {
        // The mail CSV goes through writeLines, which gives the exporter a sink to call for each
        // line.
        written = TextFile::writeLines(
            path, [&](const TextFile::LineSink& line) { MailCsv::exportLines(data->records, line); }, &error);
    } else {
        const QStringList captions = data->settings.columnCaptions();
        const auto content =
            kind == u"text" ? RecordTextBlock::Content::Everything : RecordTextBlock::Content::AddressOnly;
        written = TextFile::writeAtomically(
            path,
            [&](QIODevice& file, QString* reason) {
                // The text kinds are encoded as Windows-1252, and the callback's result is what
                // stream.finish returns.
                Windows1252Stream stream(file);
                // Dates are written day, month, year; content is Everything for text and
                // AddressOnly for addresses.
                RecordTextBlock::writeList(data->records, captions, RecordTextBlock::Dates::DayMonthYear, content,
                                           stream);
                return stream.finish(reason);
            },
            &error);
    }
    if (!written) {
        err << "Die Datei " << path << " kann nicht geschrieben werden: " << error << Qt::endl;
        return 2;
    }
    // Only the path goes to stdout on success, so a script can capture it.
    out << path << '\n';
    out.flush();
    return 0;
}

int runImportCsv(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Import einer Mailprogramm-CSV-Datei (Vorname;Nachname;E-Mail-Adresse, erste Zeile Überschrift)\n"
        "in die Datenbank, mit den üblichen Sicherungskopien.\n"
        "Rückgabewert 0: gespeichert, 1: gespeichert, aber Zeilen ausgelassen, 2: Fehler."));
    parser.addPositionalArgument(QStringLiteral("datei"), QStringLiteral("Die CSV-Datei."));
    int status = 2;
    auto input = readImportInput(parser, QStringLiteral("import-csv"), arguments, programDirectory, out, err, status);
    if (!input)
        return status;
    // std::exchange hands the bytes over and leaves input->bytes empty.
    MailCsv::Import import = MailCsv::read(std::exchange(input->bytes, {}), input->data.settings.separator);
    // Counted before the records are moved into appendAndSave.
    const qsizetype imported = import.records.size();
    // Nothing is printed before the save succeeds; a save failure returns 2 without listing the
    // refused lines.
    if (!appendAndSave(input->data, std::move(import.records), err))
        return 2;
    out << imported << " Datensätze importiert" << '\n';
    for (const QString& line : import.refused)
        err << "Nicht importiert: " << line << Qt::endl;
    out.flush();
    // Refused lines still leave the others saved; one refused line gives status 1 after the rest
    // was written.
    return import.refused.isEmpty() ? 0 : 1;
}

int runImportVcard(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Import einer vCard-Datei (Version 2.1, 3.0 oder 4.0, eine oder viele Karten) in die\n"
                       "Datenbank, mit den üblichen Sicherungskopien. Was kein eigenes Feld hat, kommt in\n"
                       "Sonstiges.\n"
                       "Rückgabewert 0: gespeichert, 1: gespeichert, aber Karten ausgelassen oder unvollständig,\n"
                       "2: Fehler."));
    parser.addPositionalArgument(QStringLiteral("datei"), QStringLiteral("Die vCard-Datei (.vcf)."));
    int status = 2;
    auto input = readImportInput(parser, QStringLiteral("import-vcard"), arguments, programDirectory, out, err, status);
    if (!input)
        return status;
    VCardReader::Import import = VCardReader::read(std::exchange(input->bytes, {}), input->data.settings.separator);
    // A file without any card is an error, checked before the database is locked or changed.
    if (import.cards == 0) {
        err << "Die Datei " << input->file << " enthält keine vCard." << Qt::endl;
        return 2;
    }
    const qsizetype imported = import.records.size();
    if (!appendAndSave(input->data, std::move(import.records), err))
        return 2;
    out << imported << " Datensätze importiert" << '\n';
    const QStringList captions = input->data.settings.columnCaptions();
    // Field numbers are one-based and captions zero-based, hence the - 1; value gives an empty
    // caption for a number outside the list.
    for (const VCardReader::Noted& noted : import.noted)
        out << "In " << captions.value(Field::Sonstiges - 1) << " übernommen: " << noted.name << ": "
            << noted.labels.join(QStringLiteral(", ")) << '\n';
    for (const VCardReader::Requoted& requoted : import.requoted) {
        QStringList fields;
        for (const int field : requoted.fields)
            fields.append(captions.value(field - 1));
        out << "Anführungszeichen durch Apostrophe ersetzt: " << requoted.name << ": "
            << fields.join(QStringLiteral(", ")) << '\n';
    }
    // stdout is flushed before the problems go to stderr, so on a shared terminal the summary
    // comes first.
    out.flush();
    for (const QString& card : import.refused)
        err << "Nicht importiert: " << card << Qt::endl;
    for (const QString& card : import.unended)
        err << "Unvollständig übernommen: " << card << Qt::endl;
    // Status 1 when any card was refused or taken incompletely; the saved records stay saved
    // either way.
    return import.refused.isEmpty() && import.unended.isEmpty() ? 0 : 1;
}

} // namespace OutputCommandLine
