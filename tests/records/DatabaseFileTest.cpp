/*
 * Tests DatabaseFile, which parses the bytes of a separator-delimited file into AddressRecords and
 * serializes records back as Windows-1252 lines ending in CR LF. parse reports whether an old
 * header line was met (oldFormatLoaded) and whether the file held nothing or only a header
 * (wasEmpty), and it keeps fields past 30 so they save back byte for byte. serialize returns an
 * empty text on success. Otherwise it returns a reason naming the field and value and leaves the
 * output empty when a value could not be read back unchanged. write and createEmpty go to disk,
 * fixture() supplies files, and record() builds records.
 */
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "support/RecordBuilder.h"
#include "support/TempDataDir.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// fields() always gives 30 fields with empty ones at the end, so expected lists are widened to 30
// before comparing.
QStringList padded(QStringList fields)
{
    fields.resize(30);
    return fields;
}

} // namespace

TEST(DatabaseFile, LoadsAFileWithTheOddsAndEndsOfOlderVersions)
{
    const auto content = DatabaseFile::parse(fixture("mixed.kx"), u'|');
    EXPECT_TRUE(content.oldFormatLoaded);
    EXPECT_FALSE(content.wasEmpty);
    ASSERT_EQ(content.records.size(), 5); // header line and empty line are gone

    const AddressRecord& mueller = content.records[0];
    EXPECT_EQ(mueller.field(1), QStringLiteral("Müller"));
    EXPECT_EQ(mueller.field(3), QStringLiteral("Hauptstraße 1"));
    EXPECT_EQ(mueller.field(15), QStringLiteral("Notiz € „Zitat“"));
    EXPECT_EQ(mueller.field(21), QStringLiteral("X"));

    EXPECT_EQ(content.records[1].fields(), padded({"Schmidt | Partner", "Eva"}));
    // A stored field count of 32 means two fields beyond 30 were kept.
    EXPECT_EQ(content.records[2].storedFieldCount(), 32);
    EXPECT_EQ(content.records[2].field(32), QStringLiteral("x32"));
    EXPECT_EQ(content.records[3].fields(), padded({"Adler", "Zoe"})); // line ended by LF alone
    EXPECT_EQ(content.records[4].field(1), QStringLiteral("Meier \"Die Biene\""));
}

TEST(DatabaseFile, WritesBackWhatItReadWithoutTheHeaderLine)
{
    const QByteArray original = fixture("mixed.kx");
    QByteArray written;
    // An empty reason from serialize means every record was written.
    ASSERT_TRUE(DatabaseFile::serialize(DatabaseFile::parse(original, u'|').records, u'|', written).isEmpty());

    // The output ends with a line end, so splitting at LF leaves one empty last piece.
    QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), 5);
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.endsWith('\r'));
    EXPECT_TRUE(original.contains(lines[0] + '\n')); // Müller unchanged, byte for byte
    // A field holding the separator is written in quotes. Fields 3 to 30 are empty, giving 28 more
    // separators, so 30 fields always take 29 separators.
    EXPECT_EQ(lines[1], "\"Schmidt | Partner\"|Eva" + QByteArray(28, '|') + '\r');
    // Fields beyond 30 follow field 30, each after its own separator.
    EXPECT_EQ(lines[2], "Zander|Udo" + QByteArray(28, '|') + "|x31|x32\r");
    EXPECT_EQ(lines[3], "Adler|Zoe" + QByteArray(28, '|') + '\r');
}

TEST(DatabaseFile, EmptyFilesAndFilesOfEmptyLines)
{
    const auto empty = DatabaseFile::parse(QByteArray(), u'|');
    EXPECT_TRUE(empty.wasEmpty);
    EXPECT_TRUE(empty.records.isEmpty());

    // Blank lines give no records, yet wasEmpty stays false; only an empty file or a header-only
    // file counts as empty.
    const auto blankLines = DatabaseFile::parse(QByteArray("\r\n\r\n\n"), u'|');
    EXPECT_FALSE(blankLines.wasEmpty);
    EXPECT_TRUE(blankLines.records.isEmpty());

    const auto onlyHeader = DatabaseFile::parse(
        QByteArray("Nachname/Firma|Vorname|Strasse|PLZ|Wohnort" + QByteArray(25, '|') + "\r\n"), u'|');
    EXPECT_TRUE(onlyHeader.wasEmpty);
    EXPECT_TRUE(onlyHeader.oldFormatLoaded);
}

TEST(DatabaseFile, HonoursAnotherSeparator)
{
    const auto content = DatabaseFile::parse(fixture("semicolon.kx"), u';');
    ASSERT_EQ(content.records.size(), 2);
    EXPECT_EQ(content.records[0].field(1), QStringLiteral("Öztürk"));
    EXPECT_EQ(content.records[1].field(1), QStringLiteral("Bauer; Söhne"));
    EXPECT_EQ(content.records[1].field(3), QStringLiteral("Weg 2"));

    QByteArray written;
    DatabaseFile::serialize(content.records, u';', written);
    EXPECT_EQ(written, fixture("semicolon.kx"));
}

TEST(DatabaseFile, NewFileIsOneLineOfBarsWhateverTheSeparator)
{
    TempDataDir dir;
    // The new file holds 29 bars and CR LF, which is 30 empty fields and parses as one empty
    // record.
    ASSERT_TRUE(DatabaseFile::createEmpty(dir.file("daten.kx")));
    EXPECT_EQ(dir.read("daten.kx"), QByteArray(29, '|') + "\r\n");

    const auto asBars = DatabaseFile::parse(dir.read("daten.kx"), u'|');
    ASSERT_EQ(asBars.records.size(), 1);
    EXPECT_EQ(asBars.records[0], AddressRecord());

    // Read with ";" the line is a single field holding all 29 bars.
    const auto asSemicolon = DatabaseFile::parse(dir.read("daten.kx"), u';');
    ASSERT_EQ(asSemicolon.records.size(), 1);
    EXPECT_EQ(asSemicolon.records[0].field(1), QString(29, u'|'));
}

TEST(DatabaseFile, RefusesToWriteCharactersTheFileCannotHold)
{
    TempDataDir dir;
    dir.write("daten.kx", "Alt|\r\n");
    // ř has no Windows-1252 byte, so write refuses, names it in the error and leaves the file as
    // it was.
    AddressRecord r = record({{1, "Dvořák"}});
    QString error;
    EXPECT_FALSE(DatabaseFile::write(dir.file("daten.kx"), {r}, u'|', &error));
    EXPECT_TRUE(error.contains(u'ř'));
    EXPECT_EQ(dir.read("daten.kx"), QByteArray("Alt|\r\n"));

    // A value with both a quote and the separator cannot be written, and the error quotes the
    // value.
    r.setField(1, QStringLiteral("Sonne \"Bio\" | Markt"));
    EXPECT_FALSE(DatabaseFile::write(dir.file("daten.kx"), {r}, u'|', &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Sonne \"Bio\" | Markt"))) << error.toStdString();
    EXPECT_EQ(dir.read("daten.kx"), QByteArray("Alt|\r\n"));
}

TEST(DatabaseFile, EndsALineAtCrLfLfOrALoneCr)
{
    // CR LF, LF and a lone CR each end a line, and empty lines give no record. For
    // "\"Ad\rler|x\"|Zoe" the CR ends the line inside the quotes, so "Ad" and "ler" become two
    // records.
    const struct
    {
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"Adler|Zoe\r\nBerg|Anna\r\n", {"Adler", "Berg"}},
        {"Adler|Zoe\nBerg|Anna", {"Adler", "Berg"}},
        {"Adler|Zoe\rBerg|Anna\r", {"Adler", "Berg"}},
        {"Adler|Zoe\r\r\nBerg|Anna\n\r", {"Adler", "Berg"}}, // the empty lines between are dropped
        {"Adler|Z\roe|x", {"Adler", "oe"}},
        {"\"Ad\rler|x\"|Zoe", {"Ad", "ler"}}, // not even a quoted field holds a CR
    };
    for (const auto& c : cases) {
        const auto content = DatabaseFile::parse(c.bytes, u'|');
        QStringList names;
        for (const AddressRecord& r : content.records) {
            names.append(r.field(Field::NachnameFirma));
            for (const QString& field : r.fields())
                EXPECT_FALSE(field.contains(u'\r')) << c.bytes.toStdString();
        }
        EXPECT_EQ(names, c.names) << c.bytes.toStdString();
    }
}

TEST(DatabaseFile, TakesALineForAnOldHeaderOnlyByItsFirstFiveCaptions)
{
    // A line is a header only when its first five fields are exactly these captions, letter case
    // included; what follows them does not matter. Fewer fields, a different fifth field or lower
    // case make it a record.
    const QByteArray oldHeader = "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort";
    const struct
    {
        QByteArray line;
        bool header;
    } cases[] = {
        {oldHeader + QByteArray(25, '|'), true}, // as older versions wrote it
        {oldHeader, true},
        {oldHeader + "|Telefon (privat)|Mobil (privat)|", true},
        {"Nachname/Firma", false},
        {"Nachname/Firma|Vorname", false},
        {"Nachname/Firma|Anna|Weg 1|12345|Ulm", false},
        {"Nachname/Firma|Vorname|Strasse|PLZ|Ulm", false},
        {"Nachname/Firma|Vorname|Strasse|PLZ", false},
        {"Nachname/Firma||||" + QByteArray(25, '|'), false},
        {"nachname/firma|Vorname|Strasse|PLZ|Wohnort", false},
    };
    for (const auto& c : cases) {
        // The candidate line is second in the file, so a header is recognised past the first line
        // too.
        const QByteArray file = "Adler|Zoe\r\n" + c.line + "\r\n";
        const auto content = DatabaseFile::parse(file, u'|');
        EXPECT_EQ(content.oldFormatLoaded, c.header) << c.line.toStdString();
        ASSERT_EQ(content.records.size(), c.header ? 1 : 2) << c.line.toStdString();
        EXPECT_EQ(content.records[0].field(1), QStringLiteral("Adler"));
        if (c.header)
            continue;
        EXPECT_EQ(content.records[1].fields(), padded(QString::fromLatin1(c.line).split(u'|')));

        // Kept through a save and the next load.
        QByteArray written;
        // The saved line must not read as a header again, so reloading gives the same records with
        // oldFormatLoaded false.
        ASSERT_EQ(DatabaseFile::serialize(content.records, u'|', written), QString()) << c.line.toStdString();
        const auto again = DatabaseFile::parse(written, u'|');
        EXPECT_EQ(again.records, content.records) << c.line.toStdString();
        EXPECT_FALSE(again.oldFormatLoaded);
    }

    // The one record that would still read as a header line is not written at all.
    QByteArray written;
    // A record whose first five fields equal the captions would come back as a header, so
    // serialize refuses it, names "Überschriftzeile" and writes nothing.
    const QString reason = DatabaseFile::serialize(
        {record({{1, "Nachname/Firma"}, {2, "Vorname"}, {3, "Strasse"}, {4, "PLZ"}, {5, "Wohnort"}, {6, "0731 1"}})},
        u'|', written);
    EXPECT_TRUE(reason.contains(QStringLiteral("Überschriftzeile"))) << reason.toStdString();
    EXPECT_TRUE(written.isEmpty());
}

TEST(DatabaseFile, WritesWhatTheLineFormatGivesBackAndNamesWhatItCannot)
{
    const struct
    {
        QChar separator;
        int field;
        QString value;
        QString obstacle; // empty: written and read back unchanged
    } cases[] = {
        {u'|', Field::NachnameFirma, "Sonne \"Bio\" | Markt", "zusammen mit dem Trennzeichen (|)"},
        {u'|', Field::NachnameFirma, "\"Zur Post\" Gasthof", "Anführungszeichen (\") am Anfang"},
        {u'|', Field::Sonstiges, "\"", "am Anfang"},
        {u'|', Field::Link, "/home/eva/a \"b\" | c.pdf", "zusammen mit dem Trennzeichen (|)"},
        {u'|', Field::Sonstiges, "zwei\nZeilen", "Zeilenumbruch"},
        {u'|', Field::Sonstiges, "zwei\rZeilen", "Zeilenumbruch"},
        {u';', Field::Wohnort, "Bauer; \"Söhne\"", "zusammen mit dem Trennzeichen (;)"},
        {u'|', Field::NachnameFirma, "Meier \"Die Biene\"", ""},
        {u'|', Field::NachnameFirma, "Schmidt | Partner", ""},
        {u'|', Field::Sonstiges, "a|b||c|", ""},
        {u'|', Field::Vorname, "Bauer; \"Söhne\"", ""},
        {u';', Field::Vorname, "Sonne \"Bio\" | Markt", ""},
        {u'|', Field::GeburtstagDeaktiviert, "x\"", ""},
        {u'|', 25, "'zitiert'", ""},
    };
    for (const auto& c : cases) {
        // Each case also has a neighbour record after the tested one, and one refused record
        // leaves the output empty for the whole list.
        const AddressRecord neighbour = record({{1, "Adler"}, {2, "Zoe"}, {14, "1970-03-09"}});
        const QList<AddressRecord> records = {record({{1, "Meier"}, {c.field, c.value}}), neighbour};
        QByteArray written;
        const QString reason = DatabaseFile::serialize(records, c.separator, written);
        if (c.obstacle.isEmpty()) {
            EXPECT_EQ(reason, QString()) << c.value.toStdString();
            EXPECT_EQ(DatabaseFile::parse(written, c.separator).records, records) << c.value.toStdString();
            continue;
        }
        // The reason must quote both the value and the field's caption and must contain the
        // obstacle text.
        EXPECT_TRUE(written.isEmpty()) << c.value.toStdString();
        EXPECT_TRUE(reason.contains(u'"' + c.value + u'"')) << reason.toStdString();
        EXPECT_TRUE(reason.contains(u'"' + Field::describe(c.field).caption + u'"')) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.obstacle)) << reason.toStdString();
    }
}

TEST(DatabaseFile, ShapesBeyondThirtyFieldsLoadAndSaveBackByteForByte)
{
    // Adler, Zoe and 28 empty fields make exactly 30 fields.
    const QByteArray thirty = "Adler|Zoe" + QByteArray(28, '|');
    const struct
    {
        const char* name;
        QChar separator;
        QByteArray file;
        qsizetype records;
        qsizetype fieldsOfFirst; // what storedFieldCount() says of the first record
    } cases[] = {
        {"exactly 30 fields", u'|', thirty + "\r\n", 1, 30},
        {"31 fields, the last empty", u'|', thirty + "|\r\n", 1, 31},
        {"31 fields", u'|', thirty + "|x31\r\n", 1, 31},
        {"a line of nothing but separators", u'|', QByteArray(200000, '|') + "\r\n", 1, 200001},
        {"quotes beyond 30, kept as they stand", u'|', thirty + "|\"a|b\"|\"c\"|d\"e|\"f\r\n", 1, 34},
        {"quoted field 30 before more fields", u'|', "Adler|Zoe" + QByteArray(27, '|') + "|\"x|y\"|z\r\n", 1, 31},
        {"NUL and undefined bytes on both sides of field 30", u'|',
         QByteArray("N\0l\x81", 4) + QByteArray(29, '|') + QByteArray("\0|\x8d\x8f\x90\x9d|", 7) + "\r\n", 1, 32},
        {"another separator", u';', "\"Bauer; S\xf6hne\"" + QByteArray(29, ';') + ";\"a;b\";x|y\r\n", 1, 32},
        {"many short lines between long ones", u'|',
         thirty + "|x31\r\nB|b" + QByteArray(28, '|') + "\r\n" + QByteArray(1000, '|') + "\r\n", 3, 31},
    };
    // Each shape must parse, serialize back to the file's exact bytes and parse again to the same
    // records. For example, 200000 separators give 200001 fields.
    for (const auto& c : cases) {
        const auto content = DatabaseFile::parse(c.file, c.separator);
        ASSERT_EQ(content.records.size(), c.records) << c.name;
        EXPECT_EQ(content.records[0].storedFieldCount(), c.fieldsOfFirst) << c.name;
        QByteArray written;
        ASSERT_EQ(DatabaseFile::serialize(content.records, c.separator, written), QString()) << c.name;
        EXPECT_EQ(written, c.file) << c.name;
        EXPECT_EQ(DatabaseFile::parse(written, c.separator).records, content.records) << c.name;
    }
}

TEST(DatabaseFile, FieldsBeyondThirtyReadAsTheLineFormatReadsThem)
{
    // Past field 30, "\"a|b\"junk" reads as a|b with the text after the closing quote dropped, and
    // x"y keeps its inner quote. "N\0" keeps its NUL, and \xe4 reads as ä. Field 34 is the last
    // one stored, so field 35 reads as empty.
    const auto content = DatabaseFile::parse(
        "Adler|Zoe" + QByteArray(28, '|') + "|\"a|b\"junk|x\"y|" + QByteArray("N\0", 2) + "|\xe4\r\n", u'|');
    ASSERT_EQ(content.records.size(), 1);
    const AddressRecord& r = content.records[0];
    EXPECT_EQ(r.fields(), padded({"Adler", "Zoe"}));
    EXPECT_EQ(r.field(30), QString());
    const QStringList beyond = {r.field(31), r.field(32), r.field(33), r.field(34), r.field(35)};
    EXPECT_EQ(beyond, QStringList({"a|b", "x\"y", QString(QChar(u'N')) + QChar(u'\0'), "ä", ""}));

    // The search still finds what only a field beyond 30 holds, and no match runs across two of them.
    EXPECT_TRUE(r.searchText().contains("x\"y"));
    EXPECT_TRUE(r.searchText().contains("\xe4"));
    // Fields in the search text are kept apart, so a match never runs from field 31 into field 32.
    EXPECT_FALSE(r.searchText().contains("a|b|x"));
}

TEST(DatabaseFile, FieldsBeyondThirtyFollowAChangedSeparator)
{
    const struct
    {
        // Saving with ";" rejoins plain fields with it. "a|b" no longer needs quotes, while "c;d"
        // now does. x"y;z holds a quote and the new separator, so the save is refused and the
        // reason names "Feld 31".
        QByteArray beyond;  // read with "|"
        QByteArray written; // what a save with ";" makes of them, empty when it must refuse
    } cases[] = {
        {"|a|b", ";a;b"},
        {"|\"a|b\"|c;d", ";a|b;\"c;d\""},
        {"|x\"y;z", ""}, // a quote together with the new separator cannot be written
    };
    for (const auto& c : cases) {
        const QByteArray line = "Adler|Zoe" + QByteArray(28, '|') + c.beyond + "\r\n";
        const auto content = DatabaseFile::parse(line, u'|');
        ASSERT_EQ(content.records.size(), 1);
        QByteArray written;
        const QString reason = DatabaseFile::serialize(content.records, u';', written);
        if (c.written.isEmpty()) {
            EXPECT_TRUE(reason.contains(QStringLiteral("\"Feld 31\""))) << reason.toStdString();
            EXPECT_TRUE(written.isEmpty());
            continue;
        }
        EXPECT_EQ(reason, QString()) << c.beyond.toStdString();
        EXPECT_EQ(written, "Adler;Zoe" + QByteArray(28, ';') + c.written + "\r\n") << c.beyond.toStdString();
    }
}

TEST(DatabaseFile, RecordsAreEqualByTheirFieldsHoweverTheyWereMade)
{
    // Setting fields and clearing them again gives a record equal to the default one, so equality
    // depends on content alone.
    AddressRecord edited;
    edited.setField(30, QStringLiteral("x"));
    edited.setField(2, QStringLiteral("y"));
    edited.setField(30, QString());
    edited.setField(2, QString());
    EXPECT_EQ(edited, AddressRecord());
    EXPECT_EQ(edited.fields(), QStringList(30));
    EXPECT_EQ(AddressRecord(QStringList{"A", "", ""}), record({{1, "A"}}));
    // Trailing empty fields in a line do not change the record it gives.
    EXPECT_EQ(DatabaseFile::parse("A|||\r\n", u'|').records.value(0), record({{1, "A"}}));

    // Fields beyond 30 come only from a file; a number past 30 changes nothing.
    edited.setField(31, QStringLiteral("z"));
    EXPECT_EQ(edited, AddressRecord());
    EXPECT_EQ(edited.storedFieldCount(), 30);
}

// A big file is read in two halves at once: whatever lies around the middle (a CR LF, a lone CR, an
// empty line, an old header line, quotes), the records are those the lines give one by one.
TEST(DatabaseFile, ABigFileReadInHalvesGivesWhatItsLinesGiveOneByOne)
{
    const QByteArray ends[] = {"\r\n", "\n", "\r"};
    QList<QByteArray> lines;
    for (int i = 0; i < 40'000; ++i) {
        QByteArray line = "Name " + QByteArray::number(i) +
                          "|\"Vor|name\"|Stra\xdf"
                          "e||||";
        if (i % 997 == 0)
            line = "";
        if (i == 20'011)
            line = "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort";
        lines.append(line + ends[i % 3]);
    }
    const QByteArray bytes = lines.join();
    // The file must exceed 1 MiB for parse to read it in two halves.
    ASSERT_GT(bytes.size(), 1 << 20) << "large enough to be halved";
    // Each line alone; an empty line after a lone CR joins it to a CR LF, but gives no record either way.
    QList<AddressRecord> expected;
    // The expected records come from parsing each line on its own.
    for (const QByteArray& line : std::as_const(lines))
        expected += DatabaseFile::parse(line, u'|').records;
    for (const QChar separator : {QChar(u'|'), QChar(u';')}) {
        const DatabaseFile::Content whole = DatabaseFile::parse(bytes, separator);
        // Read with ";", the lines give other records, so for that separator only the Selection
        // count is compared.
        if (separator == u'|') {
            EXPECT_EQ(whole.records, expected);
            EXPECT_TRUE(whole.oldFormatLoaded);
            EXPECT_FALSE(whole.wasEmpty);
        }
        // The field mask limits decoding to NachnameFirma, and the rows predicate keeps rows whose
        // raw first field ends with '7'. The count it gives must equal a filter over the full
        // parse.
        DatabaseFile::Selection names;
        names.fields = DatabaseFile::fieldMask({Field::NachnameFirma});
        names.rows = [](std::span<const QByteArrayView> raw) { return raw.front().endsWith('7'); };
        EXPECT_EQ(DatabaseFile::parse(bytes, separator, names).records.size(),
                  std::count_if(whole.records.cbegin(), whole.records.cend(),
                                [](const AddressRecord& r) { return r.fieldView(1).endsWith(u'7'); }));
    }
}
