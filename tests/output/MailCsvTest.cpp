/*
 * Checks MailCsv's export of address records to semicolon-separated CSV for mail programs and its
 * import back into records. exportLines writes a header and one line per e-mail address; splitLine
 * parses one line with CSV quoting; read detects the encoding, splits lines and fields, and
 * returns records together with refused lines and their reasons. The separator given to read is
 * the one DatabaseFile uses, and lines whose values could not survive a round trip through it are
 * refused. One test also feeds the export to Python's csv module to see it as another program
 * would.
 */
#include "output/MailCsv.h"
#include "platform/TextFile.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"
#include "support/TempDataDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Reduces each record to first name, last name and private e-mail joined by '|', so whole imports
// compare as one string list.
QStringList names(const MailCsv::Import& import)
{
    QStringList result;
    for (const AddressRecord& r : import.records)
        result.append(r.field(Field::Vorname) + u'|' + r.field(Field::NachnameFirma) + u'|' + r.field(Field::PeMail));
    return result;
}

} // namespace

TEST(MailCsv, ExportsOneLinePerAddressPrivateFirst)
{
    // A record with a private and a business address gives two lines, private first, the business
    // one marking the first name with " (gesch)"; a record without addresses gives none.
    const AddressRecord both = person("Berg", "Anna", {{Field::PeMail, "anna@x.de"}, {Field::GeMail, "berg@firma.de"}});
    const AddressRecord none = person("Ohne");
    EXPECT_EQ(MailCsv::exportLines({both, none}), QStringList({"Vorname;Nachname;E-Mail-Adresse", "Anna;Berg;anna@x.de",
                                                               "Anna (gesch);Berg;berg@firma.de"}));
}

TEST(MailCsv, SplitsOutsideQuotesOnly)
{
    // An empty line gives no fields, a trailing separator an empty last field, an unclosed quote
    // runs to the end of the line, a doubled quote inside quotes stands for one, and text after a
    // closing quote joins the field ("\"a\"b" gives "ab").
    const QList<std::pair<QString, QStringList>> cases = {
        {"", {}},
        {"a;b;c", {"a", "b", "c"}},
        {"a;", {"a", ""}},
        {";", {"", ""}},
        {"\"Berg; Anna\";x;y", {"Berg; Anna", "x", "y"}},
        {"\"offen;bis zum Ende", {"offen;bis zum Ende"}},
        {"\"a\"b;c", {"ab", "c"}},
        {"x;\"\";z", {"x", "", "z"}},
        {"\"a\"\"b\";c", {"a\"b", "c"}},
        {"\"Meier \"\"Die Biene\"\"\";x", {"Meier \"Die Biene\"", "x"}},
        {"\"\"\"\"", {"\""}},
    };
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(MailCsv::splitLine(line), fields) << line.toStdString();
}

TEST(MailCsv, CellsThatSpreadsheetsShowAsTextAndTheImportGivesBack)
{
    // Values holding ';' or '"' are quoted with inner quotes doubled; a value starting with '=',
    // '+', '-', '@' or "'=" gets one leading apostrophe, which the import removes again. "O'Neill"
    // has its apostrophe inside and stays as it is.
    const struct
    {
        QString first, last, mail;
        QString line; // as exported
    } cases[] = {
        {"Anna", "Schmidt; Partner", "a@x.de", "Anna;\"Schmidt; Partner\";a@x.de"},
        {"Bernd", "Meier \"Die Biene\"", "b@x.de", "Bernd;\"Meier \"\"Die Biene\"\"\";b@x.de"},
        {"=HYPERLINK(\"http://x.example\";\"y\")", "Formel", "c@x.de",
         "\"'=HYPERLINK(\"\"http://x.example\"\";\"\"y\"\")\";Formel;c@x.de"},
        {"+49 30 1234", "-Strich", "@home", "'+49 30 1234;'-Strich;'@home"},
        {"'=schon markiert", "O'Neill", "d@x.de", "''=schon markiert;O'Neill;d@x.de"},
    };
    QList<AddressRecord> records;
    QStringList expected = {"Vorname;Nachname;E-Mail-Adresse"};
    for (const auto& c : cases) {
        records.append(person(c.last, c.first, {{Field::PeMail, c.mail}}));
        expected.append(c.line);
    }
    const QStringList lines = MailCsv::exportLines(records);
    EXPECT_EQ(lines, expected);

    QByteArray bytes;
    // encodeLines returns an empty string on success; its bytes feed both the import and Python.
    ASSERT_TRUE(TextFile::encodeLines(lines, bytes).isEmpty());
    const MailCsv::Import again = MailCsv::read(bytes, u'|');
    EXPECT_TRUE(again.refused.isEmpty()) << again.refused.join('\n').toStdString();
    ASSERT_EQ(again.records.size(), records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        EXPECT_EQ(names({{again.records[i]}, {}}), names({{records[i]}, {}}));

    // Python's csv module, as other programs read the file: the same columns, formula starts marked.
    TempDataDir dir;
    dir.write("mail.csv", bytes);
    QProcess python;
    // The script reads the file as cp1252 with ';' and prints the rows as JSON; /usr/bin/python3
    // must exist for the test to pass.
    python.start("/usr/bin/python3",
                 {"-B", "-c",
                  "import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1252', "
                  "newline=''), delimiter=';'))))",
                  dir.file("mail.csv")});
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)) + 1);
    // Python keeps the apostrophe, so a marked value shows one extra leading apostrophe: "+49 30
    // 1234" reads as "'+49 30 1234".
    const auto marked = [](const QString& v) {
        return v.startsWith(u'=') || v.startsWith(u'+') || v.startsWith(u'-') || v.startsWith(u'@') ||
                       v.startsWith(QStringLiteral("'="))
                   ? u'\'' + v
                   : v;
    };
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        // i + 1 skips the header row.
        const QJsonArray row = rows[i + 1].toArray();
        EXPECT_EQ(row.toVariantList(),
                  QVariantList({marked(cases[i].first), marked(cases[i].last), marked(cases[i].mail)}))
            << i;
    }
}

TEST(MailCsv, ReadsWhatMailProgramsWriteAndRefusesWhatCannotBeStored)
{
    // Windows-1252 with an empty line, a short line and more fields than three.
    MailCsv::Import import = MailCsv::read(cp1252("Vorname;Nachname;E-Mail\r\n\r\nJörg;Müller;j@m.de\r\nNur;Name\r\n"
                                                  "A;B;c@d.de;extra\r\n"),
                                           u'|');
    EXPECT_EQ(import.encoding, TextEncoding::Encoding::Windows1252);
    EXPECT_EQ(names(import), QStringList({"Jörg|Müller|j@m.de", "Nur|Name|", "A|B|c@d.de"}));

    // UTF-8 with and without a byte-order mark, as current mail programs write it.
    const QByteArray utf8 =
        QStringLiteral("First;Last;Mail\nJörg;Müller;j@m.de\nŁukasz;Wiśniewski;l@w.pl\n€;x;y\n").toUtf8();
    // The byte-order mark must not end up in the first value; both forms give the same records and
    // refusals.
    for (const QByteArray& bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        import = MailCsv::read(bytes, u'|');
        EXPECT_EQ(import.encoding, TextEncoding::Encoding::Utf8);
        EXPECT_EQ(names(import), QStringList({"Jörg|Müller|j@m.de", "€|x|y"}));
        EXPECT_EQ(import.refused,
                  QStringList({"Zeile 3, Feld Vorname: \"Ł\", Feld Nachname: \"ś\" kann nicht gespeichert werden"}));
    }

    // Only the header: nothing; a Windows-1252 byte that is no UTF-8 keeps the file Windows-1252.
    EXPECT_TRUE(MailCsv::read("Vorname;Nachname;E-Mail\r\n", u'|').records.isEmpty());
    import = MailCsv::read("h\r\nJ\xF6rg;M\xFCller;x\r\n", u'|');
    EXPECT_EQ(import.encoding, TextEncoding::Encoding::Windows1252);
    EXPECT_EQ(names(import), QStringList({"Jörg|Müller|x"}));
}

TEST(MailCsv, ReadsEncodingAndLinesAsAPersonWould)
{
    // Splits each QChar into its low and high byte in the chosen order, after an optional
    // byte-order mark: 'J' (0x004A) gives 4A 00 little-endian and 00 4A big-endian.
    const auto utf16 = [](const QString& text, bool littleEndian, bool mark) {
        QByteArray bytes = mark ? QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") : QByteArray();
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes +=
                littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return bytes;
    };
    // The en dash is U+2013, so in the UTF-16 cases its high byte is not zero.
    const QString text = QStringLiteral("Vorname;Nachname;E-Mail\r\nJörg;Groß–Gerau;j@g.de\r\n");
    // DF 96 also forms valid two-byte UTF-8, yet that file must be read as Windows-1252. In the
    // stray-byte case the literal is split after \xDF so the escape does not swallow the 'e', and
    // only that line is refused. "u" plus a combining diaeresis must equal "ü"; CR CR LF is one
    // line break; a lone CR ends a line even inside quotes, leaving "E" open and "F\"" literal.
    const struct
    {
        const char* what;
        // The NUL case passes its length, since a plain literal would stop the array at the NUL.
        QByteArray bytes;
        TextEncoding::Encoding encoding;
        QStringList records;
        // Rows whose cells are empty or blank, even quoted, give no record and no refusal; "A;;"
        // gives one.
        QStringList refused;
    } cases[] = {
        {"Windows-1252 whose bytes are valid UTF-8 (ß– is DF 96)",
         "h\r\nAnna;Gro\xDF\x96Gerau;a@b.de\r\n",
         TextEncoding::Encoding::Windows1252,
         {"Anna|Groß–Gerau|a@b.de"},
         {}},
        {"UTF-8 with one stray byte",
         "h\nJ\xC3\xB6rg;M\xC3\xBCller;j@m.de\nAnna;Stra\xDF"
         "e;a@b.de\n\xC3\x84nne;\xC3\x96;x\n",
         TextEncoding::Encoding::Utf8,
         {"Jörg|Müller|j@m.de", "Änne|Ö|x"},
         {"Zeile 3 enthält Bytes, die kein UTF-8 sind (die übrige Datei ist UTF-8) und wird nicht übernommen"}},
        {"UTF-8 accents as combining marks",
         "h\nMu\xCC\x88ller;J\xC3\xB6rg;x\n",
         TextEncoding::Encoding::Utf8,
         {"Müller|Jörg|x"},
         {}},
        {"CR CR LF", "h\r\r\nA;B;c\r\r\nD;E;f\r\r\n", TextEncoding::Encoding::Windows1252, {"A|B|c", "D|E|f"}, {}},
        {"CR alone", "h\rA;B;c\rD;\"E\rF\";f", TextEncoding::Encoding::Windows1252, {"A|B|c", "D|E|", "F\"|f|"}, {}},
        {"UTF-16 LE with byte-order mark",
         utf16(text, true, true),
         TextEncoding::Encoding::Utf16LE,
         {"Jörg|Groß–Gerau|j@g.de"},
         {}},
        {"UTF-16 BE with byte-order mark",
         utf16(text, false, true),
         TextEncoding::Encoding::Utf16BE,
         {"Jörg|Groß–Gerau|j@g.de"},
         {}},
        {"UTF-16 LE without byte-order mark",
         utf16(text, true, false),
         TextEncoding::Encoding::Utf16LE,
         {"Jörg|Groß–Gerau|j@g.de"},
         {}},
        {"NUL bytes and control characters",
         QByteArray("h\nA;B;c\nA\0B;C;d\nE;\x01\x02;f\n", 22),
         TextEncoding::Encoding::Windows1252,
         {"A|B|c"},
         {"Zeile 3 enthält Steuerzeichen und ist kein Text; sie wird nicht übernommen",
          "Zeile 4 enthält Steuerzeichen und ist kein Text; sie wird nicht übernommen"}},
        {"rows of empty cells", "h\n;;\n;\nA;;\n;;;\n \t; ;\n\" \";;\n", TextEncoding::Encoding::Windows1252, {"A||"}, {}},
    };
    for (const auto& c : cases) {
        const MailCsv::Import import = MailCsv::read(c.bytes, u'|');
        EXPECT_EQ(import.encoding, c.encoding) << c.what;
        EXPECT_EQ(names(import), c.records) << c.what;
        EXPECT_EQ(import.refused, c.refused) << c.what;
    }
}

TEST(MailCsv, RefusesLinesWhoseValuesTheDatabaseLineCannotGiveBack)
{
    // A value holding both a quote and the database separator, or starting with a quote, is
    // refused; the same value beside another separator is imported. In the last row the quotes are
    // CSV quoting and vanish on reading.
    const struct
    {
        QChar separator;
        QByteArray line;
        QString refused; // empty: imported
    } cases[] = {
        {u'|', "Anna;Sonne \"Bio\" | Markt;a@b.de",
         "Zeile 2, Feld Nachname: Anführungszeichen (\") zusammen mit dem Trennzeichen (|) in "
         "\"Sonne \"Bio\" | Markt\" kann nicht gespeichert werden"},
        {u'|', "Anna \"A|B\";Berg;a@b.de",
         "Zeile 2, Feld Vorname: Anführungszeichen (\") zusammen mit dem Trennzeichen (|) in \"Anna \"A|B\"\" "
         "kann nicht gespeichert werden"},
        {u'|', "Anna;Berg;a\"|x@b.de",
         "Zeile 2, Feld E-Mail-Adresse: Anführungszeichen (\") zusammen mit dem Trennzeichen (|) in \"a\"|x@b.de\" "
         "kann nicht gespeichert werden"},
        {u'|', "Anna;\"\"\"Zur Post\"\" Gasthof\";a@b.de",
         "Zeile 2, Feld Nachname: Anführungszeichen (\") am Anfang in \"\"Zur Post\" Gasthof\" kann nicht "
         "gespeichert werden"},
        {u';', "Anna;\"Bauer; S\"\"x\";a@b.de",
         "Zeile 2, Feld Nachname: Anführungszeichen (\") zusammen mit dem Trennzeichen (;) in \"Bauer; S\"x\" "
         "kann nicht gespeichert werden"},
        {u'|', "Anna;\"Bauer; S\"\"x\";a@b.de", ""}, // the same beside another separator
        {u';', "Anna;Sonne \"Bio\" | Markt;a@b.de", ""},
        {u'|', "Anna;Sonne | Markt;a@b.de", ""},
        {u'|', "Anna;Meier \"Die Biene\";a@b.de", ""},
        {u'|', "Anna;\"Zur Post\" Gasthof;a@b.de", ""}, // CSV quotes, gone once read
    };
    for (const auto& c : cases) {
        const MailCsv::Import import = MailCsv::read("Vorname;Nachname;E-Mail\r\n" + c.line + "\r\n", c.separator);
        if (!c.refused.isEmpty()) {
            // A refused line contributes no record at all.
            EXPECT_TRUE(import.records.isEmpty()) << c.line.toStdString();
            EXPECT_EQ(import.refused, QStringList{c.refused});
            continue;
        }
        EXPECT_TRUE(import.refused.isEmpty()) << import.refused.join(u'\n').toStdString();
        ASSERT_EQ(import.records.size(), 1) << c.line.toStdString();
        QByteArray written;
        // serialize returns an empty string on success; parsing its output with the same separator
        // must give back equal records, the round trip the refusals protect.
        ASSERT_EQ(DatabaseFile::serialize(import.records, c.separator, written), QString());
        EXPECT_EQ(DatabaseFile::parse(written, c.separator).records, import.records) << c.line.toStdString();
    }
}
