/*
 * Tests the vCard import and export: VCardReader turns the bytes of cards into AddressRecords plus
 * lists of refused, unended, noted and requoted cards, VCardWriter turns records into cards of
 * version 3.0 or 4.0, and ContentLine and VCardLine fold, escape and unescape single lines. Most
 * tests are tables of cases run in a loop, each failure tagged with its case so the loop goes on.
 * Several tests go from writer to reader, so a change on one side shows up as lost or altered
 * fields.
 */
#include "output/ContentLine.h"
#include "output/VCardLine.h"
#include "output/VCardReader.h"
#include "output/VCardWriter.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"
#include "support/TempDataDir.h"

#include <QBuffer>
#include <QMap>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

using Fields = QMap<int, QString>;
using VCardWriter::Version;

// Every one of the 30 fields: the given ones as given, all others empty.
void expectFields(const AddressRecord& record, const Fields& expected, const std::string& where)
{
    // storedFieldCount is checked first, so a record holding fewer than kFieldCount fields fails
    // even when every field read back is empty; expected.value gives an empty string for any field
    // missing from the map, so a case lists only its non-empty fields.
    EXPECT_EQ(record.storedFieldCount(), AddressRecord::kFieldCount) << where;
    for (int field = 1; field <= AddressRecord::kFieldCount; ++field)
        EXPECT_EQ(record.field(field), expected.value(field)) << where << ", field " << field;
}

// The text goes to the reader as UTF-8 bytes, with "|" as the default field separator.
VCardReader::Import readCard(const QString& lines, QChar separator = u'|')
{
    return VCardReader::read(lines.toUtf8(), separator);
}

// Writes through a QBuffer as into a file; on failure the writer's error text is in the message,
// and whatever was buffered still comes back.
QByteArray exported(const QList<AddressRecord>& records, Version version)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(VCardWriter::write(records, version, buffer, &error)) << error.toStdString();
    return buffer.data();
}

// Only for failure messages; any version but V4_0 is named "3.0".
QString versionName(Version version)
{
    return version == Version::V4_0 ? QStringLiteral("4.0") : QStringLiteral("3.0");
}

} // namespace

// --- What phones and address books write ------------------------------------------------------------

TEST(VCardReader, ReadsTheExportsOfPhonesAndAddressBooks)
{
    // Each fixture under tests/data/vcard with its expected records in file order, the messages
    // for refused cards, and for each card whose extra values went into field 15 its display name
    // and the labels used there; the Android case notes "Firma" and "Telefon (gesch.)", which
    // appear in that card's field 15 as "Firma: ..." and "Telefon (gesch.): ...".
    const struct
    {
        const char* file;
        QList<Fields> records;
        QStringList refused;
        QStringList noted; // "name: labels"
    } cases[] = {
        {"android-2.1.vcf",
         {{{1, "Müller"},
           {2, "Jörg"},
           {3, "Schönhauser Allee 5"},
           {4, "10437"},
           {5, "Berlin"},
           {6, "030 1234567"},
           {7, "+49 171 1234567"},
           {9, "joerg@example.de"},
           {10, "030 7654322"}, // the preferred one of two work numbers
           {12, "030 7654399"},
           {13, "j.mueller@firma.example"},
           {14, "1971-03-12"},
           {15, "Rückruf nach 18 Uhr|Schlüssel liegt beim Nachbarn; Tür hinten; Grüße|Firma: Müller & Söhne|"
                "Telefon (gesch.): 030 7654321"}},
          // A company's card; the soft line break falls between the two bytes of an "ö".
          {{1, "Bäckerei Groß"},
           {10, "07071 4711"},
           {12, "07071 4712"},
           {15, "Öffnungszeiten Mo-Fr 6-18 Uhr, Sa 6-12 Uhr; sonntags geschlossen, Brötchen vorbestellen"}}},
         {},
         {"Jörg Müller: Firma, Telefon (gesch.)"}},
        {"apple-3.0.vcf",
         {{{1, "Schäfer"},
           {2, "Anna Maria"},
           {3, "Münsterplatz 1 Hinterhaus"},
           {4, "89073"},
           {5, "Ulm"},
           {6, "0731 12345"},
           {7, "+49 170 5551234"},
           {9, "anna@example.org"},
           {10, "0731 50-12345"},
           {12, "0731 50-22222"},
           {13, "a.schaefer@uni-ulm.example"},
           {14, "1604-02-29"},
           {15, "Sprechstunde Di, Do|Raum 3; 2. Stock|Pfad C:\\Daten|Anrede: Dr.|"
                "Firma: Universität Ulm, Institut für Chemie|Mobil: +49 170 5559999|Telefon: 0731 99999|"
                "Adresse (gesch.): Albert-Einstein-Allee 11, 89081 Ulm|Position: Professorin|"
                "Beziehung: Paul Schäfer"},
           {17, "https://www.uni-ulm.example/chemie"},
           {18, "2001-06-15"}},
          {{1, "Buchhandlung Weiß & Co."},
           {3, "Marktgasse 3"},
           {4, "72070"},
           {5, "Tübingen"},
           {10, "07071 2030"},
           {17, "www.buch-weiss.example"}}},
         {},
         {"Anna Maria Schäfer: Anrede, Firma, Mobil, Telefon, Adresse (gesch.), Position, Beziehung"}},
        {"nextcloud-4.0.vcf",
         {{{1, "Weiß"},
           {2, "Jens"},
           {3, "Leopoldstraße 12"},
           {4, "80802"},
           {5, "München"},
           {6, "+49 89 123456"},
           {7, "+49-171-2223334"},
           {9, "jens@weiss.example"}, // PREF=1 wins over the address written first
           {10, "+49 89 998877"},
           {12, "+49 89 998878"},
           {13, "j.weiss@firma.example"},
           {14, "1985-07-04"},
           {15, "Zeile eins|Zeile zwei, mit Komma; und Semikolon – ein langer Text, der über mehr als "
                "fünfundsiebzig Oktette geht|E-Mail (privat): jens.weiss@mail.example|Region: Bayern|"
                "Chat: xmpp:jens@jabber.example|Spitzname: Jensi|Kategorien: Familie,Freunde"},
           {17, "https://weiss.example/blog?a=1,2"},
           {18, "2010-09-18"}},
          {{1, "Köhler"},
           {2, "Friederike"},
           {3, "Hafenstraße 1"},
           {4, "20459"},
           {5, "Hamburg"},
           {6, "+49-40-555-0101"},
           {9, "friederike@koehler.example"},
           {14, "1604-04-12"},
           {15, "Geschlecht: F"},
           {20, "2023-01-05"}}},
         {},
         {"Jens Weiß: E-Mail (privat), Region, Chat, Spitzname, Kategorien", "Friederike Köhler: Geschlecht"}},
        {"google-3.0.vcf",
         {{{1, "Hoffmann"},
           {2, "Lena"},
           {3, "Domstraße 7"},
           {4, "50667"},
           {5, "Köln"},
           {6, "0221 334455"},
           {7, "0151 23456789"},
           {9, "lena.hoffmann@gmail.example"},
           {10, "0221 998800"},
           {13, "lena@agentur.example"},
           {14, "1990-11-23"},
           {15, "Kennengelernt auf der Messe 2019|Firma: Agentur Rheinblick|Pager: 0221 111|"
                "E-Mail: lena.h@web.example|Adresse (gesch.): Etage 3, Rheinufer 2, 50668 Köln, NRW|"
                "Position: Art Director|Kategorien: myContacts,Arbeit"},
           {17, "http://www.rheinblick.example/team"}},
          {{1, "Groß"}, {2, "Maximilian"}, {7, "+49 160 1112223"}, {14, "1604-05-17"}}},
         {"Karte 3 (Łukasz Wiśniewski), N: \"śŁ\", NOTE: \"🍕\" kann nicht gespeichert werden"},
         {"Lena Hoffmann: Firma, Pager, E-Mail, Adresse (gesch.), Position, Kategorien"}},
    };
    // cards counts stored and refused cards alike, so it must equal the sum of both lists.
    for (const auto& c : cases) {
        const VCardReader::Import import = VCardReader::read(fixture(QStringLiteral("vcard/") + c.file), u'|');
        EXPECT_EQ(import.cards, c.records.size() + c.refused.size()) << c.file;
        // An ASSERT here ends the whole test, so the fixtures after a count mismatch are not
        // checked.
        ASSERT_EQ(import.records.size(), c.records.size()) << c.file;
        for (qsizetype i = 0; i < c.records.size(); ++i)
            expectFields(import.records[i], c.records[i], std::string(c.file) + " card " + std::to_string(i + 1));
        EXPECT_EQ(import.refused, c.refused) << c.file;
        // Each noted card becomes "name: label, label" to compare with the table.
        QStringList noted;
        for (const VCardReader::Noted& n : import.noted)
            noted.append(n.name + QStringLiteral(": ") + n.labels.join(QStringLiteral(", ")));
        EXPECT_EQ(noted, c.noted) << c.file;
    }
}

// Values are matched exactly: a birthday without a year is stored with the year 1604, whether
// written as "--0312" or with X-APPLE-OMIT-YEAR of any year; 1900-01-01 stores nothing; an
// impossible or partial date, a text and a year as early as 850 land in Sonstiges behind
// "Geburtstag: ".
TEST(VCardReader, UnderstandsEverySpellingOfTypesDatesAndLines)
{
    // A 2.1 note keeps "C:\neu" as written, while the later versions read "\n" as a line break; a
    // second URL goes to Sonstiges as "Webseite: ...", and a URL does not replace a link given by
    // X-KONTURA-LINK.
    const struct
    {
        QString lines; // between BEGIN and END
        // The field checked; the other fields are not looked at.
        int field;
        // The expected text; an empty one means the property must leave the field empty, as for a
        // company that equals the name.
        QString value;
    } cases[] = {
        // Telephone types: 2.1's bare words, lists, repeated and quoted parameters, any letter case.
        {"VERSION:2.1\nTEL;HOME;VOICE:1", Field::PTelefon, "1"},
        {"TEL;TYPE=home,voice:1", Field::PTelefon, "1"},
        {"TEL;TYPE=HOME;TYPE=CELL:1", Field::PMobil, "1"},
        {"TEL;type=cell:1", Field::PMobil, "1"},
        {"TEL;TYPE=\"work\":1", Field::GTelefon, "1"},
        {"TEL;TYPE=\"voice,work\":1", Field::GTelefon, "1"},
        {"TEL;type=WORK;type=FAX:1", Field::GFax, "1"},
        {"VERSION:2.1\nTEL;WORK;CELL:1", Field::GMobil, "1"},
        {"TEL:1", Field::PTelefon, "1"},
        {"TEL;FAX:1", Field::PFax, "1"},
        {"TEL;VALUE=uri;TYPE=work:tel:+49-30-1", Field::GTelefon, "+49-30-1"},
        {"TEL:tel:1", Field::PTelefon, "tel:1"}, // text, not a URI: kept as written
        {"item1.TEL;type=pref:1\nitem1.X-ABLabel:Zuhause", Field::PTelefon, "1"},
        {"EMAIL;TYPE=INTERNET;TYPE=WORK:a@b", Field::GeMail, "a@b"},
        {"EMAIL;WORK;HOME:a@b", Field::PeMail, "a@b"},
        {"email:a@b", Field::PeMail, "a@b"},
        // Birthdays: the forms address books write; the date counts, a time does not.
        {"BDAY:19710312", Field::Geburtstag, "1971-03-12"},
        {"BDAY:1971-03-12", Field::Geburtstag, "1971-03-12"},
        {"BDAY:--0312", Field::Geburtstag, "1604-03-12"},
        {"BDAY:--03-12", Field::Geburtstag, "1604-03-12"},
        {"BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-12", Field::Geburtstag, "1604-03-12"},
        {"BDAY;X-APPLE-OMIT-YEAR=1971:1971-03-12", Field::Geburtstag, "1604-03-12"},
        {"BDAY:1604-03-12", Field::Geburtstag, "1604-03-12"},
        {"BDAY:1971-03-12T10:30:00Z", Field::Geburtstag, "1971-03-12"},
        {"BDAY;VALUE=date-time:19710312T103000", Field::Geburtstag, "1971-03-12"},
        {"BDAY:1900-01-01", Field::Geburtstag, ""},
        {"BDAY:1971-02-30", Field::Sonstiges, "Geburtstag: 1971-02-30"},
        {"BDAY;VALUE=text:um 1950", Field::Sonstiges, "Geburtstag: um 1950"},
        {"BDAY:0850-01-01", Field::Sonstiges, "Geburtstag: 0850-01-01"},
        {"BDAY:1971-03", Field::Sonstiges, "Geburtstag: 1971-03"},
        {"X-ANNIVERSARY:2001-06-15", Field::Jahrestag, "2001-06-15"},
        {"X-EVOLUTION-ANNIVERSARY:2001-06-15", Field::Jahrestag, "2001-06-15"},
        {"X-DEATHDATE:2020-01-02", Field::Todestag, "2020-01-02"},
        {"item2.X-ABDATE:2001-06-15\nitem2.X-ABLabel:_$!<Other>!$_", Field::Sonstiges, "Datum: 2001-06-15"},
        // Lines: folded with a tab, line ends of LF alone, a group on a folded name.
        {"NOTE:ab\n\tcd", Field::Sonstiges, "abcd"},
        {"NOTE:ab\n  cd", Field::Sonstiges, "ab cd"},
        {"NOTE:a\\nb\\Nc", Field::Sonstiges, "a|b|c"},
        {"VERSION:2.1\nNOTE:C:\\neu", Field::Sonstiges, "C:\\neu"},
        {"VERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Gr=FC=DFe=0D=0A=\nzur=FCck", Field::Sonstiges,
         "Grüße|zurück"},
        {"VERSION:2.1\nNOTE;QUOTED-PRINTABLE:a=3Db=\n=3Dc", Field::Sonstiges, "a=b=c"},
        {"VERSION:2.1\nNOTE;ENCODING=BASE64;CHARSET=UTF-8:R3LDvMOfZQ==", Field::Sonstiges, "Grüße"},
        {"N;LANGUAGE=de;SORT-AS=\"Mueller,Joerg\":M\\,üller;Jörg;;;", Field::NachnameFirma, "M,üller"},
        {"ADR;LABEL=\"Weg 1: Tor 2\";TYPE=home:;;Weg 1;Ort;;12345;", Field::Strasse, "Weg 1"},
        {"ORG:Firma;Abteilung", Field::NachnameFirma, "Firma, Abteilung"},
        {"FN:Nur Anzeigename", Field::NachnameFirma, "Nur Anzeigename"},
        {"N:Berg;Anna;;;\nFN:Anna Berg\nORG:Berg", Field::Sonstiges, ""}, // the company is the name itself
        {"N:;Anna;;;\nFN:Anna\nORG:ACME", Field::NachnameFirma, "ACME"},
        {"URL:http://a.example/\nURL:http://b.example/", Field::Sonstiges, "Webseite: http://b.example/"},
        {"X-KONTURA-LINK:/home/anna/Vertrag.pdf\nURL:http://a.example/", Field::Link, "/home/anna/Vertrag.pdf"},
        {"X-KONTURA-FELD16:x\nX-KONTURA-FELD30:frei\\, mit Komma", Field::LastFree, "frei, mit Komma"},
        {"X-KONTURA-FELD1:nicht von hier\nN:Berg;;;;", Field::NachnameFirma, "Berg"},
        {"FBURL:https://a.example/frei", Field::Sonstiges, "FBURL: https://a.example/frei"},
        {"X-UNBEKANNT:nichts\nPHOTO;VALUE=uri:http://a.example/p.jpg\nUID:1\nN:A;;;;", Field::Sonstiges, ""},
    };
    for (const auto& c : cases) {
        // A free field keeps the record from being empty without touching what is tested.
        const QString card =
            QStringLiteral("BEGIN:VCARD\n") + c.lines + QStringLiteral("\nX-KONTURA-FELD27:da\nEND:VCARD\n");
        // Each case is a card of its own, so no value can carry over from one case into the next.
        const VCardReader::Import import = readCard(card);
        ASSERT_EQ(import.records.size(), 1) << c.lines.toStdString();
        EXPECT_EQ(import.records[0].field(c.field), c.value) << c.lines.toStdString();
    }
}

TEST(VCardReader, FindsTheCardsInWhateverSurroundsThem)
{
    // A 2.1 AGENT card inside a card is not a person of its own; text outside cards, lines without a colon
    // and a last card cut off before its END are no reason to stop.
    const VCardReader::Import import = readCard(
        "Kopfzeile eines Mailprogramms\r\nbegin:vcard\r\nVERSION:2.1\r\nN:Chef;Clara;;;\r\nAGENT:\r\nBEGIN:VCARD\r\n"
        "N:Sekretariat;;;;\r\nEND:VCARD\r\nohne Doppelpunkt\r\nEND:VCARD\r\n\r\nBEGIN:VCARD\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nN:Letzte;Lisa;;;\r\nTEL:1");
    // Three cards: the outer one with the agent, the empty one and the one cut off; the nested
    // agent card is not counted.
    EXPECT_EQ(import.cards, 3);
    ASSERT_EQ(import.records.size(), 2); // the empty card adds nothing
    expectFields(import.records[0], {{1, "Chef"}, {2, "Clara"}}, "agent");
    expectFields(import.records[1], {{1, "Letzte"}, {2, "Lisa"}, {6, "1"}}, "cut off");
    // The number in the message counts the empty card too, and the name shows the first name
    // before the last name.
    EXPECT_EQ(import.unended, QStringList{"Karte 3 (Lisa Letzte) endet ohne END:VCARD"});

    // Windows programs: UTF-16 with its mark, or Windows-1252 without a character set.
    const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Müller;Jörg;;;\r\nEND:VCARD\r\n");
    // The little-endian UTF-16 byte-order mark, then the string's UTF-16 units as bytes.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(card.utf16()), card.size() * 2);
    // The same card in three encodings, the third UTF-8 with its byte-order mark, must give the
    // same two names.
    for (const QByteArray& bytes : {utf16, cp1252(card), QByteArray("\xEF\xBB\xBF") + card.toUtf8()}) {
        const VCardReader::Import read = VCardReader::read(bytes, u'|');
        ASSERT_EQ(read.records.size(), 1);
        EXPECT_EQ(read.records[0].field(Field::NachnameFirma), QStringLiteral("Müller"));
        EXPECT_EQ(read.records[0].field(Field::Vorname), QStringLiteral("Jörg"));
    }
    // Text without any BEGIN:VCARD holds no card.
    EXPECT_EQ(VCardReader::read("kein vCard", u'|').cards, 0);

    // Blank lines anywhere are passed over; a card with a NUL byte or another control character is no text
    // and is refused, not stored.
    const VCardReader::Import blanks =
        readCard("\r\n \r\n\t\r\nBEGIN:VCARD\r\n\r\n  \r\nN:Berg;Anna;;;\r\n\r\nEND:VCARD\r\n\r\n\r\n" +
                 QString::fromLatin1("BEGIN:VCARD\r\nN:Nu\0ll;;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nNOTE:a\x01"
                                     "b\r\nEND:VCARD\r\n",
                                     60));
    // The literal above is split after "\x01" so that the "b" is no part of the hex escape, and
    // fromLatin1 is given a length so the NUL byte does not end the string.
    EXPECT_EQ(blanks.cards, 3);
    ASSERT_EQ(blanks.records.size(), 1);
    expectFields(blanks.records[0], {{1, "Berg"}, {2, "Anna"}}, "blank lines");
    // Refused cards still count and keep their number; the name in the message leaves the NUL out,
    // and a card without N reads "ohne Namen".
    EXPECT_EQ(blanks.refused,
              QStringList({"Karte 2 (Null) enthält Steuerzeichen und ist kein Text; sie wird nicht übernommen",
                           "Karte 3 (ohne Namen) enthält Steuerzeichen und ist kein Text; sie wird nicht übernommen"}));
}

TEST(VCardReader, NoValueRunsIntoTheNextCard)
{
    // A value that ends in a soft line break, or a card that never ends, must not take the cards after it.
    const QString qp = QStringLiteral("VERSION:2.1\r\nN:%1;;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE:%2=\r\n");
    // After a soft break, a line reading END:VCARD or BEGIN:VCARD, even in lower case and with
    // blanks, ends the value, while "END:VCARD=" is more text; without a soft break a line
    // starting with a blank is a fold, so " END:VCARD" joins the note.
    const struct
    {
        const char* name;
        QString file;
        QList<Fields> records;
        QStringList unended;
    } cases[] = {
        {"soft break before END",
         "BEGIN:VCARD\r\n" + qp.arg("A", "x") + "END:VCARD\r\nBEGIN:VCARD\r\nN:B;;;;\r\nEND:VCARD\r\n",
         {{{1, "A"}, {15, "x"}}, {{1, "B"}}},
         {}},
        {"soft break before END, lower case and blanks",
         "BEGIN:VCARD\r\n" + qp.arg("A", "x") + "  end : vcard \r\nBEGIN:VCARD\r\nN:B;;;;\r\nEND:VCARD\r\n",
         {{{1, "A"}, {15, "x"}}, {{1, "B"}}},
         {}},
        {"soft break before BEGIN of a card never ended",
         "BEGIN:VCARD\r\n" + qp.arg("A", "x") + "Begin:VCard\r\nN:B;;;;\r\nEND:VCARD\r\n",
         {{{1, "A"}, {15, "x"}}, {{1, "B"}}},
         {"Karte 1 (A) endet ohne END:VCARD"}},
        {"fold before the words END:VCARD, which a note may hold",
         "BEGIN:VCARD\r\nN:A;;;;\r\nNOTE:x\r\n END:VCARD\r\nBEGIN:VCARD\r\nN:B;;;;\r\nEND:VCARD",
         {{{1, "A"}, {15, "xEND:VCARD"}}, {{1, "B"}}},
         {"Karte 1 (A) endet ohne END:VCARD"}},
        {"soft break continues the value",
         "BEGIN:VCARD\r\n" + qp.arg("A", "x=3D") + "y=\r\nEND:VCARD=\r\nEND:VCARD\r\n",
         {{{1, "A"}, {15, "x=yEND:VCARD"}}},
         {}},
        {"card never ended, then another",
         "BEGIN:VCARD\r\nN:A;;;;\r\nBEGIN:VCARD\r\nN:B;;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:C;;;;\r\nEND:VCARD",
         {{{1, "A"}}, {{1, "B"}}, {{1, "C"}}},
         {"Karte 1 (A) endet ohne END:VCARD"}},
        {"agent card still nested",
         "BEGIN:VCARD\r\nN:A;;;;\r\nAGENT:\r\nBEGIN:VCARD\r\nN:X;;;;\r\nEND:VCARD\r\nTEL:1\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nN:B;;;;\r\nEND:VCARD",
         {{{1, "A"}, {6, "1"}}, {{1, "B"}}},
         {}},
    };
    for (const auto& c : cases) {
        const VCardReader::Import import = readCard(c.file);
        ASSERT_EQ(import.records.size(), c.records.size()) << c.name;
        // No case refuses a card or counts a nested one, so cards equals the number of records.
        EXPECT_EQ(import.cards, c.records.size()) << c.name;
        for (qsizetype i = 0; i < c.records.size(); ++i)
            expectFields(import.records[i], c.records[i], c.name);
        // A card counts as unended when the next BEGIN or the end of the text comes before its
        // END.
        EXPECT_EQ(import.unended, c.unended) << c.name;
    }
}

TEST(VCardReader, StoresValuesSoThatTheDatabaseLineGivesThemBack)
{
    // With "|" as separator, double quotes in the note and in the field that starts and ends with
    // one become apostrophes, while "ein \"Wort\"" keeps its quotes; the line break in the street
    // becomes a blank and the one in the note becomes "|".
    const struct
    {
        QChar separator;
        QString lines;
        Fields expected;
        QList<int> requoted; // the fields whose quotes became apostrophes, as the summary names them
    } cases[] = {
        // The note keeps its line breaks as "|"; beside that separator a double quote has no escape.
        {u'|',
         "NOTE:Er sagt \"Hallo\"\\nTschüss\nX-KONTURA-FELD22:\"zitiert\"\nX-KONTURA-FELD23:ein \"Wort\"\n"
         "ADR:;;Weg 1\\nHinterhaus;Ort;;1;",
         {{1, "Name"},
          {3, "Weg 1 Hinterhaus"},
          {4, "1"},
          {5, "Ort"},
          {15, "Er sagt 'Hallo'|Tschüss"},
          {22, "'zitiert'"},
          {23, "ein \"Wort\""}},
         {Field::Sonstiges, 22}},
        // With ";" between the fields the same note needs nothing replaced.
        {u';', "NOTE:Er sagt \"Hallo\"\\nTschüss", {{1, "Name"}, {15, "Er sagt \"Hallo\"|Tschüss"}}, {}},
        {u';', "NOTE:\"a\"\\; b", {{1, "Name"}, {15, "'a'; b"}}, {Field::Sonstiges}},
    };
    // Each card is named "Name" by its N line, the name the requoted entry must carry.
    for (const auto& c : cases) {
        const VCardReader::Import import =
            readCard("BEGIN:VCARD\nN:Name;;;;\n" + c.lines + "\nEND:VCARD\n", c.separator);
        ASSERT_EQ(import.records.size(), 1);
        const AddressRecord& record = import.records[0];
        expectFields(record, c.expected, c.lines.toStdString());
        // Formatting the record as a database line and parsing it back must give the stored fields
        // unchanged, so the reader stores no value that line format would alter.
        const QStringList line =
            RecordLineFormat::parseLine(RecordLineFormat::formatLine(record, c.separator), c.separator);
        EXPECT_EQ(line, record.fields()) << c.lines.toStdString();
        // requoted holds at most one entry per record, listing its changed fields as the table
        // gives them.
        if (c.requoted.isEmpty()) {
            EXPECT_TRUE(import.requoted.isEmpty()) << c.lines.toStdString();
        } else {
            ASSERT_EQ(import.requoted.size(), 1) << c.lines.toStdString();
            EXPECT_EQ(import.requoted[0].name, QStringLiteral("Name"));
            EXPECT_EQ(import.requoted[0].fields, c.requoted) << c.lines.toStdString();
        }
    }
}

// --- Writing --------------------------------------------------------------------------------------------

TEST(VCardWriter, WritesTheStandardPropertiesOfBothVersions)
{
    // Fields are set by number, so their order here does not matter; 16 and 25 have no vCard
    // property and go out as X-KONTURA-FELD16 and X-KONTURA-FELD25, and the year 1604 of field 18
    // marks a date without a year.
    const AddressRecord anna = record({{1, "Berg"},
                                       {2, "Anna"},
                                       {3, "Hauptstr. 5"},
                                       {4, "89073"},
                                       {5, "Ulm"},
                                       {6, "0731 1"},
                                       {8, "0731 2"},
                                       {9, "anna@x.de"},
                                       {11, "0170 3"},
                                       {13, "berg@firma.de"},
                                       {14, "1980-02-03"},
                                       {15, "Zeile 1|Zeile 2"},
                                       {17, "https://berg.example/"},
                                       {18, "1604-06-15"},
                                       {20, "2020-01-02"},
                                       {16, "x"},
                                       {25, "frei"}});
    const QByteArray v4 = VCardWriter::card(anna, Version::V4_0);
    // The UID is generated: "UID:urn:uuid:" is 13 characters and the UUID text after it 36, and
    // the copy goes into the expected bytes.
    const QByteArray uid4 = v4.mid(v4.indexOf("UID:urn:uuid:") + 13, 36); // a test of its own below
    // The whole 4.0 card is compared, so property order, lower-case type lists, dates without
    // dashes and "--0615" for the year-less date are all fixed.
    EXPECT_EQ(v4, QByteArray("BEGIN:VCARD\r\n"
                             "VERSION:4.0\r\n"
                             "PRODID:-//Kontura//Kontura//DE\r\n"
                             "UID:urn:uuid:" +
                             uid4 +
                             "\r\n"
                             "N:Berg;Anna;;;\r\n"
                             "FN:Anna Berg\r\n"
                             "ADR;TYPE=home:;;Hauptstr. 5;Ulm;;89073;\r\n"
                             "TEL;TYPE=home,voice:0731 1\r\n"
                             "TEL;TYPE=home,fax:0731 2\r\n"
                             "TEL;TYPE=work,cell:0170 3\r\n"
                             "EMAIL;TYPE=home:anna@x.de\r\n"
                             "EMAIL;TYPE=work:berg@firma.de\r\n"
                             "BDAY:19800203\r\n"
                             "ANNIVERSARY:--0615\r\n"
                             "DEATHDATE:20200102\r\n"
                             "NOTE:Zeile 1\\nZeile 2\r\n"
                             "URL:https://berg.example/\r\n"
                             "X-KONTURA-FELD16:x\r\n"
                             "X-KONTURA-FELD25:frei\r\n"
                             "END:VCARD\r\n"));
    const QByteArray v3 = VCardWriter::card(anna, Version::V3_0);
    // 3.0 is checked only for the lines that differ: upper-case types, INTERNET on e-mail, dates
    // with dashes, and X- properties with the year 1604 for a date without one.
    for (const char* line :
         {"\r\nVERSION:3.0\r\n", "\r\nTEL;TYPE=HOME,VOICE:0731 1\r\n", "\r\nEMAIL;TYPE=INTERNET,WORK:berg@firma.de\r\n",
          "\r\nBDAY:1980-02-03\r\n", "\r\nX-ANNIVERSARY;X-APPLE-OMIT-YEAR=1604:1604-06-15\r\n",
          "\r\nX-DEATHDATE:2020-01-02\r\n"})
        EXPECT_TRUE(v3.contains(line)) << line << "\n" << v3.toStdString();
    EXPECT_FALSE(v3.contains("ANNIVERSARY:--")) << v3.toStdString();
}

TEST(VCardWriter, GivesEveryCardAUidOfItsName)
{
    // Splitting at "\n" leaves the "\r" on each line; trimmed removes it.
    const auto uids = [](const QByteArray& cards) {
        QStringList found;
        for (const QByteArray& line : cards.split('\n')) {
            if (line.startsWith("UID:"))
                found.append(QString::fromUtf8(line.sliced(4).trimmed()));
        }
        return found;
    };
    const AddressRecord anna = record({{1, "Berg"}, {2, "Anna"}, {6, "0731 1"}});
    const AddressRecord edited = record({{1, "Berg"}, {2, "Anna"}, {6, "0731 2"}});
    const AddressRecord bernd = record({{1, "Berg"}, {2, "Bernd"}});
    // In this order the edited copy is the second record of its name in the file.
    const QStringList annas = uids(exported({anna, bernd, edited}, Version::V4_0));
    ASSERT_EQ(annas.size(), 3);
    EXPECT_TRUE(annas[0].startsWith(u"urn:uuid:")) << annas[0].toStdString();
    EXPECT_EQ(annas.size(), QSet<QString>(annas.begin(), annas.end()).size()); // two of one name in one file
    // Exported again after an edit, the record keeps its UID; 3.0 has it without the URN.
    EXPECT_EQ(uids(VCardWriter::card(edited, Version::V4_0)), QStringList{annas[0]});
    // A 3.0 UID is the 4.0 one without its "urn:uuid:" prefix.
    EXPECT_EQ(QStringLiteral("urn:uuid:") + uids(VCardWriter::card(anna, Version::V3_0)).value(0), annas[0]);
    // The UID follows the name and not the phone number: with 1 as the third argument, card gives
    // the edited copy the UID it got as the second record of that name in the export.
    EXPECT_EQ(uids(VCardWriter::card(edited, Version::V4_0, 1)), QStringList{annas[2]});
}

// A value the reader could not give back as the same text, such as "irgendwann", "0850-03-12" or
// "1971.03.12", goes into X-KONTURA-FELD14, the last one beside a BDAY.
TEST(VCardWriter, WritesDatesAsTheCardsOfEachVersionExpectThem)
{
    // A stored birthday with the lines each version must write; an empty v4 text means neither
    // BDAY nor X-KONTURA-FELD14 may appear in either version.
    const struct
    {
        QString stored;
        const char* v4;
        const char* v3;
    } cases[] = {
        {"1971-03-12", "\r\nBDAY:19710312\r\n", "\r\nBDAY:1971-03-12\r\n"},
        {"1604-02-29", "\r\nBDAY:--0229\r\n", "\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29\r\n"},
        // Read as a date, but only its own property gives the text back as it was.
        {"1971.03.12", "\r\nBDAY:19710312\r\nX-KONTURA-FELD14:1971.03.12\r\n",
         "\r\nBDAY:1971-03-12\r\nX-KONTURA-FELD14:1971.03.12\r\n"},
        {"irgendwann", "\r\nX-KONTURA-FELD14:irgendwann\r\n", "\r\nX-KONTURA-FELD14:irgendwann\r\n"},
        {"0850-03-12", "\r\nX-KONTURA-FELD14:0850-03-12\r\n", "\r\nX-KONTURA-FELD14:0850-03-12\r\n"},
        {"1900-01-01", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const AddressRecord r = record({{1, "Berg"}, {14, c.stored}});
        const QByteArray v4 = VCardWriter::card(r, Version::V4_0);
        const QByteArray v3 = VCardWriter::card(r, Version::V3_0);
        // *c.v4 is false only for the empty literal.
        if (*c.v4) {
            EXPECT_TRUE(v4.contains(c.v4)) << c.stored.toStdString() << "\n" << v4.toStdString();
            EXPECT_TRUE(v3.contains(c.v3)) << c.stored.toStdString() << "\n" << v3.toStdString();
        } else {
            EXPECT_FALSE(v4.contains("BDAY") || v4.contains("FELD14")) << v4.toStdString();
            EXPECT_FALSE(v3.contains("BDAY") || v3.contains("FELD14")) << v3.toStdString();
        }
    }
}

TEST(VCardWriter, EveryFieldComesBackFromBothVersions)
{
    // Every field from 1 to 30 filled with what escaping, folding and splitting could spoil:
    // commas, semicolons, quotes, backslashes, a literal "\n", blanks at both ends, characters
    // beyond ASCII and the texts BEGIN:VCARD and END:VCARD.
    const AddressRecord full = record({
        {1, "Müller-Lüdenscheidt, Dr."},
        {2, "Jörg; genannt \"Jö\""},
        {3, "Hauptstr. 5; Hinterhaus"},
        {4, "D-10115"},
        {5, "Berlin, Mitte"},
        {6, "+49 30 1234"},
        {7, "0171 2345"},
        {8, "030 1235"},
        {9, "joerg@example.de"},
        {10, "030 9876"},
        {11, "0160 8765"},
        {12, "030 9877"},
        {13, "j.mueller@firma.example"},
        {14, "1604-12-24"},
        {15, "Zeile 1|Zeile 2, mit Komma; Semikolon \\ Backslash \\n kein Umbruch|€ 5 – „Grüße“"},
        {16, "x"},
        {17, "https://example.de/pfad?a=1,2;b=3"},
        {18, "2001-06-15"},
        {19, "X"},
        {20, "2023-01-05"},
        {21, "x"},
        {22, "Feld 22 mit \"Zitat\""},
        {23, "a\\b"},
        {24, "   Leerzeichen  "},
        {25, "Komma, Semikolon; Doppelpunkt:"},
        {26, "ÄÖÜäöüß"},
        {27, "27"},
        {28, "BEGIN:VCARD"},
        {29, "END:VCARD"},
        {30, "letztes"},
    });
    const QList<AddressRecord> records = {
        full,
        // The link as a file and as a web address without its scheme; dates that are no dates of a card.
        record({{1, "Datei"}, {17, "/home/anna/Verträge/2024.pdf"}, {14, "irgendwann"}, {18, "1971.03.12"}}),
        record({{2, "Nur Vorname"}, {17, "www.example.de"}, {20, "0850-01-01"}}),
        record({{17, "C:\\Dokumente\\Brief.doc"}, {9, "nur@mail.de"}}),
        record({{1, "Nur Flag"}, {21, "ja"}}),
    };
    // Both versions must give back every record field for field; nothing may be refused or moved
    // into Sonstiges under a label.
    for (const Version version : {Version::V4_0, Version::V3_0}) {
        const VCardReader::Import back = VCardReader::read(exported(records, version), u'|');
        EXPECT_TRUE(back.refused.isEmpty()) << back.refused.join(u'\n').toStdString();
        EXPECT_TRUE(back.noted.isEmpty());
        ASSERT_EQ(back.records.size(), records.size()) << versionName(version).toStdString();
        for (qsizetype i = 0; i < records.size(); ++i)
            EXPECT_EQ(back.records[i].fields(), records[i].fields()) << versionName(version).toStdString() << ", " << i;
    }
    // Nothing is written for an empty record, and 1 January 1900 is no date on either side.
    const QList<AddressRecord> empty = {AddressRecord(), record({{1, "Berg"}, {14, "1900-01-01"}})};
    // Only one card comes back: the empty record writes none, and the second loses its 1900 date.
    const VCardReader::Import back = VCardReader::read(exported(empty, Version::V4_0), u'|');
    ASSERT_EQ(back.records.size(), 1);
    expectFields(back.records[0], {{1, "Berg"}}, "no date");
}

TEST(VCardWriter, SuggestsAFileNameFromTheName)
{
    // A character unfit for a file name becomes "_", as the five in "A/B: \"C\"?" do; a blank
    // first name adds nothing; dots at the end go; a record without a name is "Datensatz.vcf".
    const QList<std::pair<AddressRecord, QString>> cases = {
        {record({{1, "Berg"}, {2, "Anna"}}), "Anna Berg.vcf"},
        {record({{1, "Müller & Söhne GmbH"}}), "Müller & Söhne GmbH.vcf"},
        {record({{1, "A/B: \"C\"?"}, {2, " "}}), "A_B_ _C__.vcf"},
        {record({{1, "Ende..."}}), "Ende.vcf"},
        {record({{9, "a@b.de"}}), "Datensatz.vcf"},
    };
    for (const auto& [r, name] : cases)
        EXPECT_EQ(VCardWriter::suggestedFileName(r), name);
}

// --- Lines ----------------------------------------------------------------------------------------------

TEST(VCardLine, FoldsAt75OctetsWithoutCuttingACharacter)
{
    // Worked example, the last case: 75 "a", then 40 "ä" of two octets each; the second line is a
    // blank and 37 "ä", 75 octets, and the third a blank and the last three, 7.
    const QString a74(74, u'a');
    const struct
    {
        QString line;
        QList<int> octets; // of each physical line, the blank of a continuation included
    } cases[] = {
        {QString(75, u'a'), {75}},
        {QString(76, u'a'), {75, 2}},
        {a74 + u'ü', {74, 3}},                              // "ü" would end at octet 76: it opens the next line
        {QString(73, u'a') + u'ü', {75}},                   // it ends exactly at octet 75
        {QString(73, u'a') + QStringLiteral("€"), {73, 4}}, // three octets, two of them beyond
        {QString(75 + 74, u'a'), {75, 75}},
        {QString(75 + 74 + 1, u'a'), {75, 75, 2}},
        {QString(75, u'a') + QString(40, u'ä'), {75, 75, 7}},
    };
    for (const auto& c : cases) {
        const QByteArray folded = ContentLine::fold(c.line.toUtf8());
        ASSERT_TRUE(folded.endsWith("\r\n"));
        // The final CRLF is cut off before splitting at LF, and each line's CR is removed below.
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        QList<int> octets;
        QByteArray unfolded;
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray line = physical[i];
            if (line.endsWith('\r'))
                line.chop(1);
            octets.append(int(line.size()));
            // Each physical line is whole UTF-8 on its own.
            QStringDecoder strict(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            [[maybe_unused]] const QString text = strict.decode(line);
            EXPECT_FALSE(strict.hasError()) << c.line.toStdString() << ", line " << i;
            // A continuation line starts with one blank, dropped before the lines are joined.
            if (i > 0) {
                EXPECT_TRUE(line.startsWith(' '));
                line.remove(0, 1);
            }
            unfolded += line;
        }
        EXPECT_EQ(octets, c.octets) << c.line.toStdString();
        EXPECT_EQ(QString::fromUtf8(unfolded), c.line);
        // And the reader unfolds it to the same value.
        const VCardReader::Import import = VCardReader::read(
            "BEGIN:VCARD\r\n" + ContentLine::fold(("NOTE:" + c.line).toUtf8()) + "END:VCARD\r\n", u'|');
        // The "NOTE:" prefix moves the fold points by five octets, so the reader meets other cuts
        // than the checks above.
        ASSERT_EQ(import.records.size(), 1);
        EXPECT_EQ(import.records[0].field(Field::Sonstiges), c.line);
    }
}

TEST(VCardLine, EscapesTextValues)
{
    const struct
    {
        QString value;
        QString escaped;
    } cases[] = {
        {"a,b;c\\d", "a\\,b\\;c\\\\d"},
        {"eins\nzwei\r\ndrei\rvier", "eins\\nzwei\\ndrei\\nvier"},
        {"\\n", "\\\\n"},
        {"Doppelpunkt: bleibt", "Doppelpunkt: bleibt"},
        {"", ""},
    };
    // Escaping turns ",", ";" and "\" into backslash pairs and any line end, CRLF, CR or LF, into
    // "\n"; a colon stays.
    for (const auto& c : cases) {
        EXPECT_EQ(ContentLine::escapeText(c.value), c.escaped);
        // Unescaping can only give LF back, so the expected value has CRLF and lone CR replaced by
        // LF.
        QString expected = c.value;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(VCardLine::unescapeText(c.escaped), expected);
    }
    // What other programs write: "\N", a backslash before anything else, one at the very end; 2.1 knows
    // no "\n" but some phones escape "<" and ">".
    EXPECT_EQ(VCardLine::unescapeText(u"a\\Nb\\:c\\"), QStringLiteral("a\nb\\:c\\"));
    // With false, "\n" stays two characters while "\;", "\<" and "\>" lose their backslash.
    EXPECT_EQ(VCardLine::unescapeText(u"C:\\neu\\; \\<x\\>", false), QStringLiteral("C:\\neu; <x>"));
    // splitComponents cuts only at an unescaped ";" and leaves escapes in the parts: after "c"
    // comes an escaped backslash, so the ";" behind it splits, and ";;" gives an empty part.
    EXPECT_EQ(VCardLine::splitComponents(u"a\\;b;c\\\\;;d"), QStringList({"a\\;b", "c\\\\", "", "d"}));
}
