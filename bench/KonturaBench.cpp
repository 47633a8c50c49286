// Speed at the sizes users reach: 1,000, 10,000 and 100,000 records.
#include "DatabaseGenerator.h"
#include "app/KonturaApplication.h"
#include "app/MainWindow.h"
#include "birthdays/BirthdayCheck.h"
#include "carddav/DavResponse.h"
#include "config/ConfigFile.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "config/Settings.h"
#include "dialogs/RecordSearch.h"
#include "output/HtmlExport.h"
#include "output/MailCsv.h"
#include "output/RecordTextBlock.h"
#include "output/VCardReader.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/Printer.h"
#include "platform/QtClipboard.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"
#include "platform/XlsxSpreadsheet.h"
#include "records/DatabaseFile.h"
#include "records/DatabaseStore.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Declines every question and returns no file names, so nothing waits on a user.
class Silent final : public UserPrompts
{
public:
    bool ask(const QString&, Default) override { return false; }
    void inform(const QString&) override {}
    void showError(const QString&) override {}
    QString chooseOpenFile(const QString&, const QString&, const FileFilter&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const FileFilter&) override { return {}; }
};

// A fixed clock, so results that depend on today are the same on every run.
class Day final : public Clock
{
public:
    QDate today() const override { return QDate(2026, 12, 13); }
    QDateTime now() const override { return QDateTime(today(), QTime(12, 0)); }
};

// Reports success without opening anything.
class Nowhere final : public DesktopOpener
{
public:
    bool openUrl(const QUrl&) override { return true; }
};

// Every dialog is rejected at once instead of running.
class Closed final : public DialogRunner
{
public:
    int run(QDialog&) override { return QDialog::Rejected; }
};

// Reports success without printing.
class NoPrinter final : public Printer
{
public:
    bool print(const QStringList&, const QString&, QString*) override { return true; }
};

// One data folder per size, with the database written once.
struct Book
{
    QTemporaryDir dir;
    QList<AddressRecord> records; // in the order of the window's list
    // Ends in a slash so file names can be appended directly.
    QString path() const { return dir.path() + QLatin1Char('/'); }
};

// Builds one Book per size on first use and keeps it in a static map for the whole run, so every
// benchmark of that size shares the same folder and records. A failed write stops the program
// through qFatal.
Book& book(int size)
{
    static std::map<int, std::unique_ptr<Book>> books;
    auto& slot = books[size];
    if (!slot) {
        slot = std::make_unique<Book>();
        // Records pass through the list model so Book::records holds them in the list's sorted
        // order.
        RecordListModel sorted;
        sorted.setRecords(DatabaseGenerator::records(size));
        slot->records = sorted.records();
        QString error;
        if (!DatabaseFile::write(slot->path() + QStringLiteral("daten.kx"), slot->records, u'|', &error))
            qFatal("%s", qPrintable(error));
        ConfigFile::createDefault(slot->path() + QStringLiteral("config.ini"));
        // The automatic check would wait in its dialog; the benchmark measures the window alone.
        ConfigFile::writeValue(slot->path() + QStringLiteral("config.ini"), QStringLiteral("Geburtstags-Check"),
                               QStringLiteral("AutostartCheck"), QStringLiteral("0"));
    }
    return *slot;
}

QStringList labels()
{
    // Column captions from the default configuration, used by the text export.
    return Settings::read(IniDocument(DefaultConfig::fileLines())).columnCaptions();
}

// Members are built in declaration order: workbooks and opener must exist before spreadsheet,
// whose initializer uses both.
struct Services
{
    Silent prompts;
    Day clock;
    Nowhere opener;
    Closed dialogs;
    NoPrinter printer;
    QTemporaryDir workbooks;
    XlsxSpreadsheet spreadsheet{workbooks.path(), opener};
    QtClipboard clipboard;
    // Hands out references to members, so these objects must outlive every window built from them.
    MainWindow::Services services() { return {prompts, clock, opener, dialogs, printer, spreadsheet, clipboard}; }
};

Services& services()
{
    // One instance for the process, alive past every window.
    static Services s;
    return s;
}

std::unique_ptr<MainWindow> startedWindow(int size)
{
    // The program folder does not exist; the data folder is the book's, holding its database and
    // config.ini.
    auto window = std::make_unique<MainWindow>(
        services().services(), MainWindow::LaunchOptions{QStringLiteral("/nonexistent/"), book(size).path(), {}});
    window->show();
    window->startUp();
    return window;
}

void sizes(benchmark::internal::Benchmark* b)
{
    // Record counts of 1,000, 10,000 and 100,000, reported in milliseconds.
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void perRecord(benchmark::State& state)
{
    // Items are records, so the report shows a rate per record.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State& state)
{
    const Book& b = book(int(state.range(0)));
    for (auto _ : state) {
        RecordListModel list;
        // The file is read inside the loop, so disk reading counts with parsing.
        const auto bytes = TextFile::readBytes(b.path() + QStringLiteral("daten.kx"));
        DatabaseFile::Selection everything;
        everything.searchTexts = true; // as the window reads its list
        list.setRecords(DatabaseFile::parse(*bytes, u'|', everything).records);
        benchmark::DoNotOptimize(list.rowCount());
    }
    perRecord(state);
}

void BM_Save(benchmark::State& state)
{
    const Book& b = book(int(state.range(0)));
    const QString p = b.path();
    // The store works on save.kx and its own backup names in the book's folder, leaving daten.kx
    // as it is.
    DatabaseStore store({p + "save.kx", p + "save1.bak", p + "save2.bak", p + "save3.bak", p + "config.ini", p, {}},
                        u'|');
    // Written once before timing, so even the first save finds an existing file to rotate.
    DatabaseFile::write(p + "save.kx", b.records, u'|');
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save(b.records));
    perRecord(state);
}

void BM_StartUp(benchmark::State& state)
{
    // Builds the book before the loop so generating and writing it stay out of the timing.
    book(int(state.range(0)));
    for (auto _ : state) {
        auto window = startedWindow(int(state.range(0)));
        // Lets events queued by startUp run inside the measured time.
        QCoreApplication::processEvents();
        state.counters["rows"] = window->recordList().rowCount();
        // Destroying the window is left out of the timing.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    perRecord(state);
}

void BM_BirthdayCheck(benchmark::State& state)
{
    const Book& b = book(int(state.range(0)));
    BirthdayCheck::Options options;
    options.today = QDate(2026, 12, 13);
    for (auto _ : state)
        benchmark::DoNotOptimize(BirthdayCheck::run(b.records, options).size());
    perRecord(state);
}

void BM_Search(benchmark::State& state, const char* text)
{
    const Book& b = book(int(state.range(0)));
    // Words are split once, outside the loop, so only searching is measured.
    const QStringList words = RecordSearch::splitWords(QString::fromUtf8(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordSearch::search(b.records, words).size());
    perRecord(state);
}

void BM_RenameAndReplace(benchmark::State& state)
{
    RecordListModel list;
    list.setRecords(book(int(state.range(0))).records);
    int row = list.rowCount() / 2;
    bool toFront = true;
    for (auto _ : state) {
        // setField returns the record's row after it moves; alternating between the two names
        // sends it from one end of the sorted list to the other each time, and the next call uses
        // the new row.
        row = list.setField(row, Field::NachnameFirma, toFront ? QStringLiteral("Aachen") : QStringLiteral("Zypresse"));
        toFront = !toFront;
    }
}

void BM_SelectRow(benchmark::State& state)
{
    auto window = startedWindow(int(state.range(0)));
    const int rows = window->recordList().rowCount();
    int row = 0;
    for (auto _ : state) {
        // A stride of 7919 spreads successive selections across the list: with 1,000 rows the rows
        // go 919, 838, 757 and so on.
        row = (row + 7919) % rows;
        window->selectRow(row);
    }
}

void BM_ColumnSort(benchmark::State& state)
{
    RecordListModel list;
    list.setRecords(book(int(state.range(0))).records);
    bool ascending = true;
    for (auto _ : state) {
        // The column is the field value minus one; switching direction each time makes every sort
        // reorder the rows.
        list.sortByColumn(Field::Wohnort - 1, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    perRecord(state);
}

// kind 0 writes text, 1 a web page, and any other value the mail CSV.
void BM_Export(benchmark::State& state, int kind)
{
    const Book& b = book(int(state.range(0)));
    const QStringList captions = labels();
    const QString path = b.path() + QStringLiteral("export.out");
    for (auto _ : state) {
        if (kind == 1) {
            benchmark::DoNotOptimize(TextFile::writeAtomically(
                path, [&](QIODevice& out, QString* error) { return HtmlExport::write(b.records, out, error); }));
            continue;
        }
        if (kind == 0) {
            benchmark::DoNotOptimize(TextFile::writeAtomically(path, [&](QIODevice& out, QString* error) {
                // The text export goes through a Windows-1252 stream whose finish reports the
                // error, if any.
                Windows1252Stream stream(out);
                RecordTextBlock::writeList(b.records, captions, RecordTextBlock::Dates::DayMonthYear,
                                           RecordTextBlock::Content::Everything, stream);
                return stream.finish(error);
            }));
            continue;
        }
        benchmark::DoNotOptimize(
            TextFile::writeLines(path, [&](const TextFile::LineSink& line) { MailCsv::exportLines(b.records, line); }));
    }
    perRecord(state);
}

void BM_ImportCsv10000(benchmark::State& state)
{
    const QByteArray csv = DatabaseGenerator::mailCsv(10000);
    const QList<AddressRecord>& existing = book(int(state.range(0))).records;
    for (auto _ : state) {
        // Rebuilding the list is left out of the timing, so each round inserts into the same
        // starting list and only reading and inserting count.
        state.PauseTiming();
        RecordListModel list;
        list.setRecords(existing);
        state.ResumeTiming();
        list.insertRecords(MailCsv::read(csv, u'|').records);
        benchmark::DoNotOptimize(list.rowCount());
    }
    // Items are the 10,000 imported rows, whatever the book's size.
    state.SetItemsProcessed(state.iterations() * 10000);
}

// Reading alone, by the file's size: a mail program's export of about 5 MB, and 5 MB of empty rows that
// must cost no more than their bytes.
void BM_ReadMailCsv(benchmark::State& state, bool emptyRows)
{
    QByteArray csv = emptyRows ? QByteArray("Vorname;Nachname;E-Mail-Adresse\r\n") : DatabaseGenerator::mailCsv(1000);
    // For addresses the repeated part is every row after the header, so the header appears once;
    // rows are added until at least 5,242,880 bytes.
    const QByteArray more = emptyRows ? QByteArray(";;\r\n") : csv.sliced(csv.indexOf('\n') + 1);
    while (csv.size() < 5 * 1024 * 1024)
        csv += more;
    for (auto _ : state)
        benchmark::DoNotOptimize(MailCsv::read(csv, u'|').records.size());
    state.SetBytesProcessed(state.iterations() * csv.size());
}

// A phone's long note under a long parameter list: reading must stay linear in the file's size.
void BM_ImportVCardQuotedPrintable(benchmark::State& state, bool unclosedQuote)
{
    // The parameter list before the note is about 64 KiB.
    const QByteArray file = DatabaseGenerator::quotedPrintableVCard(state.range(0), 64 * 1024, unclosedQuote);
    for (auto _ : state)
        benchmark::DoNotOptimize(VCardReader::read(file, u'|').records.size());
    state.SetBytesProcessed(state.iterations() * file.size());
}

// A line of nothing but separators, range(0) MB of them: millions of empty fields beyond 30, loaded into
// the list as the window does. Time and memory must grow with the bytes alone.
void BM_LoadLineOfSeparators(benchmark::State& state)
{
    // An argument of 5 gives 5,000,000 separators followed by CRLF.
    const QByteArray file = QByteArray(state.range(0) * 1000 * 1000, '|') + "\r\n";
    for (auto _ : state) {
        RecordListModel list;
        list.setRecords(DatabaseFile::parse(file, u'|').records);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

// config.ini read and brought up to date as at each start, with range(0) lines of one shape before the
// program's own: keys in a section of the program's name that shadows the real one, section headers, or a
// value of that many characters. Every question used to walk past them.
void BM_ReadConfig(benchmark::State& state, int shape)
{
    const qsizetype count = state.range(0);
    QString text;
    // Shape 2 is one URLKarte line of count characters; shape 0 puts count keys in a Dateien
    // section and shape 1 writes count section headers.
    if (shape == 2) {
        text = QStringLiteral("[Sonstiges]\r\nURLKarte=") + QString(count, u'x') + QStringLiteral("\r\n");
    } else {
        if (shape == 0)
            text = QStringLiteral("[Dateien]\r\n");
        for (qsizetype i = 0; i < count; ++i)
            text += (shape == 0 ? QStringLiteral("Schluessel%1=Wert\r\n") : QStringLiteral("[Abschnitt%1]\r\n")).arg(i);
    }
    // The default configuration follows the generated lines, so its sections come after them.
    text += DefaultConfig::fileLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    for (auto _ : state) {
        // Parsing, upgrading and reading settings all happen inside the timing.
        IniDocument document = IniDocument::fromText(text);
        DefaultConfig::upgrade(document);
        benchmark::DoNotOptimize(Settings::read(document).separator);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// A CardDAV multiget of a whole address book: COUNT cards of about 2 KB each (50,000 make a reply of 100 MB).
void BM_ParseMultiget(benchmark::State& state)
{
    // About 2 KB per card, mostly the 1900-character note; carriage returns are written as XML
    // character references and the ampersand is escaped.
    const QByteArray card = "<C:address-data>BEGIN:VCARD&#13;\nVERSION:3.0&#13;\nFN:J\xC3\xB6rg M\xC3\xBCller &amp; "
                            "S\xC3\xB6hne&#13;\nNOTE:" +
                            QByteArray(1900, 'x') + "&#13;\nEND:VCARD&#13;\n</C:address-data>";
    QByteArray xml = R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">)";
    // Each response gets its own href by index and an ETag of the index in hex.
    for (int i = 0; i < state.range(0); ++i)
        xml += "<D:response><D:href>/addressbooks/users/anna/contacts/" + QByteArray::number(i) +
               ".vcf</D:href><D:propstat><D:prop><D:getetag>\"" + QByteArray::number(i, 16) + "\"</D:getetag>" + card +
               "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n";
    xml += "</D:multistatus>";
    for (auto _ : state)
        benchmark::DoNotOptimize(DavResponse::parse(xml).entries.size());
    state.SetBytesProcessed(state.iterations() * xml.size());
}

BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_StartUp)->Apply(sizes);
BENCHMARK(BM_BirthdayCheck)->Apply(sizes);
// The captured text is split into words inside BM_Search.
BENCHMARK_CAPTURE(BM_Search, one_word, "müller")->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, three_words, "anna berlin 19")->Apply(sizes);
BENCHMARK(BM_RenameAndReplace)->Apply(sizes);
BENCHMARK(BM_SelectRow)->Apply(sizes);
BENCHMARK(BM_ColumnSort)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, text, 0)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, web_page, 1)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, mail_csv, 2)->Apply(sizes);
BENCHMARK(BM_ImportCsv10000)->Apply(sizes);
// Fixed-size inputs run once each, not per book size.
BENCHMARK_CAPTURE(BM_ReadMailCsv, addresses_5MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMailCsv, empty_rows_5MB, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLineOfSeparators)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadConfig, keys, 0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadConfig, section_headers, 1)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadConfig, long_line, 2)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportVCardQuotedPrintable, long_parameters, false)
    ->Arg(2 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportVCardQuotedPrintable, unclosed_quote, true)
    ->Arg(2 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMultiget)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application exists, so windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard paths go to test locations, so the user's own files stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    KonturaApplication app(argc, argv);
    // Runs after the application is built, which has already seen the full argument list.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
