/*
 * Tests turn AddressRecord values, built by record from field numbers and strings, into
 * RecordTextBlock's labelled lines, HtmlExport's page and MailCsv's lines. Column captions come
 * from the built-in default configuration, read through IniDocument and Settings. The last test
 * serializes a fully filled record with DatabaseFile and parses it back reading only the fields
 * each export names; the output must then match the one from the full record.
 */
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "config/Settings.h"
#include "output/HtmlExport.h"
#include "output/MailCsv.h"
#include "output/RecordTextBlock.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The page as its file holds it, read back as lines; every line must end in CR LF.
QStringList pageLines(const QList<AddressRecord>& records)
{
    // A QBuffer opened without an external array writes into its own, read back through data.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(HtmlExport::write(records, file, &error)) << error.toStdString();
    EXPECT_TRUE(file.data().endsWith("\r\n"));
    // Equal counts of CR LF and LF mean no line ends in a bare LF.
    EXPECT_EQ(file.data().count("\r\n"), file.data().count('\n'));
    // The page bytes are decoded as Windows-1252 before being split into lines.
    return TextFile::splitLines(Windows1252::decode(file.data()));
}

QStringList defaultLabels()
{
    // The captions are those of the default configuration, so labels[13] belongs to field 14.
    return Settings::read(IniDocument(DefaultConfig::fileLines())).columnCaptions();
}

} // namespace

TEST(RecordTextBlock, WritesOnlyWhatIsThereUnderTheColumnCaptions)
{
    const QStringList labels = defaultLabels();
    struct Case
    {
        const char* name;
        AddressRecord record;
        RecordTextBlock::Dates dates;
        QStringList expected;
    };
    // Fields are numbered from 1 while the captions list counts from 0; only fields holding a
    // value produce a line.
    const QList<Case> cases = {
        {"company and town only",
         record({{1, "Bäckerei Kunz"}, {5, "Ulm"}}),
         RecordTextBlock::Dates::DayMonthYear,
         {"Bäckerei Kunz", "Ulm"}},
        {"postcode without town",
         record({{2, "Eva"}, {4, "89073"}}),
         RecordTextBlock::Dates::DayMonthYear,
         {"Eva", "89073"}},
        {"every kind of line, flags never",
         record({{1, "Berg"},
                 {2, "Anna"},
                 {3, "Hauptstr. 1"},
                 {4, "89073"},
                 {5, "Ulm"},
                 {6, "0731 1"},
                 {9, "a@x.de"},
                 {13, "b@y.de"},
                 {14, "1980-02-03"},
                 {15, "Notiz"},
                 {16, "x"},
                 {17, "https://x.de"},
                 {18, "1900-01-01"},
                 {20, "2020-12-31"},
                 {21, "x"},
                 {22, "frei"},
                 {30, "letztes"}}),
         RecordTextBlock::Dates::DayMonthYear,
         {"Anna Berg", "Hauptstr. 1", "89073 Ulm", "Telefon (privat): 0731 1", "E-Mail (privat): a@x.de",
          "E-Mail (gesch.): b@y.de", "Geburtstag: 03.02.1980", "Sonstiges: Notiz", "Link (Datei/www): https://x.de",
          "Todestag: 31.12.2020", "22: frei", "30: letztes"}},
        {"a birthday without a year shows none",
         record({{2, "Eva"}, {14, "1604-02-29"}, {20, "1604-12-31"}}),
         RecordTextBlock::Dates::DayMonthYear,
         {"Eva", "Geburtstag: 29.02.", "Todestag: 31.12."}},
        {"dates as stored for the list printout",
         record({{2, "Eva"}, {14, "1980-02-03"}, {18, ""}}),
         RecordTextBlock::Dates::AsStored,
         {"Eva", "Geburtstag: 1980-02-03"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordTextBlock::lines(c.record, labels, c.dates), c.expected) << c.name;

    // A renamed column renames the line; the address-only list keeps three lines per record at most.
    QStringList renamed = labels;
    // Index 13 is the caption of field 14, so renaming it changes the birthday line's label.
    renamed[13] = QStringLiteral("Geb.");
    EXPECT_EQ(RecordTextBlock::lines(record({{14, "1980-02-03"}}), renamed), QStringList({"Geb.: 03.02.1980"}));
    // For the address-only list, field 6 is left out; the two records together give the five lines
    // shown.
    EXPECT_EQ(RecordTextBlock::listLines({record({{1, "A"}, {3, "S"}, {5, "O"}, {6, "tel"}}), record({})}, labels,
                                         RecordTextBlock::Dates::DayMonthYear, RecordTextBlock::Content::AddressOnly),
              QStringList({"A", "S", "O", "", ""}));
}

TEST(HtmlExport, ThePageLineByLineWithValuesEscaped)
{
    const QStringList empty = pageLines({});
    // With no records the page is only its 17 head lines and 5 closing lines.
    ASSERT_EQ(empty.size(), 17 + 5); // head with the grey row, end
    EXPECT_EQ(empty[0], "<html>");
    EXPECT_EQ(empty[5], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">");
    EXPECT_EQ(empty[11], "  <tr>");
    EXPECT_EQ(empty[12], "    <td bgcolor=\"#C0C0C0\">&nbsp;</td>");
    EXPECT_EQ(empty.mid(17), QStringList({"</table>", "</center></div>", "<p>&nbsp;</p>", "</body>", "</html>"}));

    const QStringList page =
        pageLines({record({{1, "Berg & Söhne"}, {5, "Ulm"}, {14, "1980-02-03"}, {15, "a < b <script>"}})});
    // Each record takes six rows of six lines: the opening tag, four cells and the closing tag, 36
    // lines in all.
    const QStringList rows = page.mid(17, 36);
    const QString value =
        "    <td valign=\"top\"><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"2\">";
    const QString empty_ = "    <td>&nbsp;</td>";
    EXPECT_EQ(rows,
              QStringList({
                  "  <tr>",
                  value + "Berg &amp; Söhne</font></td>",
                  empty_,
                  "    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"1\">Tel / Mobil / "
                  "Fax / E-Mail (privat):</font></td>",
                  "    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"1\">Tel / Mobil / "
                  "Fax / E-Mail (gesch.):</font></td>",
                  "  </tr>",
                  "  <tr>",
                  empty_,
                  empty_,
                  empty_,
                  empty_,
                  "  </tr>",
                  "  <tr>",
                  empty_,
                  value + " Ulm</font></td>",
                  empty_,
                  empty_,
                  "  </tr>",
                  "  <tr>",
                  empty_,
                  value + "03.02.1980</font></td>",
                  empty_,
                  empty_,
                  "  </tr>",
                  "  <tr>",
                  empty_,
                  value + "a &lt; b &lt;script&gt;</font></td>",
                  empty_,
                  empty_,
                  "  </tr>",
                  "  <tr>",
                  empty[12],
                  empty[12],
                  empty[12],
                  empty[12],
                  "  </tr>",
              }));
    // 22 fixed lines plus 36 for the one record.
    EXPECT_EQ(page.size(), 22 + 36);

    QString error;
    QBuffer refused;
    refused.open(QIODevice::WriteOnly);
    // Ł and ź have no byte in the page's character set while ó has one, so writing fails and the
    // error ends with exactly the two characters it could not write.
    EXPECT_FALSE(HtmlExport::write({record({{1, "Łódź"}})}, refused, &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("Łź")));
}

// The exports without a window read only the fields they show; a field added to a layout but not to its
// list would come out empty.
TEST(HtmlExport, AndTheMailCsvShowNothingBeyondTheFieldsTheyRead)
{
    QList<AddressRecord> records;
    QStringList full;
    // Every field gets a value; the birthday field holds a date rather than a plain word.
    for (int n = 1; n <= AddressRecord::kFieldCount; ++n)
        full.append(n == Field::Geburtstag ? QStringLiteral("1970-05-06") : QStringLiteral("Wert %1").arg(n));
    records.append(AddressRecord(full));
    QByteArray bytes;
    // serialize returns an empty result on success.
    ASSERT_TRUE(DatabaseFile::serialize(records, u'|', bytes).isEmpty());
    const auto read = [&](DatabaseFile::FieldMask fields) {
        return DatabaseFile::parse(bytes, u'|', DatabaseFile::Selection{fields, {}, false}).records;
    };
    const auto page = [](const QList<AddressRecord>& list) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(HtmlExport::write(list, out, nullptr));
        return out.data();
    };
    // If an export read a field outside its list, that field would be empty after the restricted
    // parse and the two outputs would differ.
    EXPECT_EQ(page(read(HtmlExport::kFieldsShown)), page(records));
    EXPECT_EQ(MailCsv::exportLines(read(MailCsv::kFieldsExported)), MailCsv::exportLines(records));
}
