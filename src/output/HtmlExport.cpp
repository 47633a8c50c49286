/*
 * Writes the address book as an HTML table through a Windows1252Stream: fixed ASCII markup goes
 * out line by line, and each value is entity-escaped and handed to the stream to encode. write()
 * wraps the device in the stream, and writePage() emits the head, one block of rows per record and
 * the closing tags. Nothing stops the page early; stream.finish() alone reports whether every
 * character had a byte and the device took everything.
 */
#include "HtmlExport.h"

#include "RecordTextBlock.h"
#include "platform/Windows1252Stream.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

namespace HtmlExport {

namespace {

constexpr QByteArrayView kRowStart = "  <tr>";
constexpr QByteArrayView kRowEnd = "  </tr>";
constexpr QByteArrayView kGreyCell = "    <td bgcolor=\"#C0C0C0\">&nbsp;</td>";
constexpr QByteArrayView kEmptyCell = "    <td>&nbsp;</td>";
constexpr QByteArrayView kValueStart =
    "    <td valign=\"top\"><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"2\">";
constexpr QByteArrayView kCellEnd = "</font></td>";
constexpr QByteArrayView kPrivateLabel = "    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" "
                                         "size=\"1\">Tel / Mobil / Fax / E-Mail (privat):</font></td>";
constexpr QByteArrayView kBusinessLabel = "    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" "
                                          "size=\"1\">Tel / Mobil / Fax / E-Mail (gesch.):</font></td>";

// The page's lines: the markup is ASCII and goes in as it is; only the values are escaped and encoded.
class PageWriter
{
public:
    // Holds only a reference, so the stream must outlive the writer, as it does in write().
    explicit PageWriter(Windows1252Stream& stream) : m_stream(stream) {}

    void line(QByteArrayView ascii)
    {
        m_stream.put(ascii);
        m_stream.endLine();
    }

    void cell(QStringView value)
    {
        // An empty value gets the same non-breaking-space cell as the fixed empty cells.
        if (value.isEmpty())
            return line(kEmptyCell);
        m_stream.put(kValueStart);
        // The characters that are markup, written as entities.
        for (const QChar c : value) {
            switch (c.unicode()) {
            case u'&':
                m_stream.put(QByteArrayView("&amp;"));
                break;
            case u'<':
                m_stream.put(QByteArrayView("&lt;"));
                break;
            case u'>':
                m_stream.put(QByteArrayView("&gt;"));
                break;
            case u'"':
                m_stream.put(QByteArrayView("&quot;"));
                break;
            default:
                // Other characters go to the stream unchanged; one without a Windows-1252 byte
                // surfaces only in finish()'s error.
                m_stream.put(c);
            }
        }
        m_stream.put(kCellEnd);
        m_stream.endLine();
    }

private:
    Windows1252Stream& m_stream;
};

void writePage(const QList<AddressRecord>& records, PageWriter& page)
{
    for (const char* head :
         {"<html>", "<head>", "<title>Adressbuch</title>", "<meta Name=\"description\" Content=\"Adressbuch\">",
          "<meta Name=\"keywords\" Content=\"Adressbuch, Adressen, Kontakte, Geburtstage\">",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">", "</head>", "<body>",
          "<p align=\"center\"><font face=\"Arial\" size=\"3\" "
          "color=\"#FF0000\"><strong><u>Adressbuch</u></strong></font></p>",
          "<div align=\"center\"><center>", "<table border=\"1\">"})
        page.line(head);

    // Four grey cells, one per column: written once before the first record and again after each
    // one.
    const auto greyRow = [&] {
        page.line(kRowStart);
        for (int i = 0; i < 4; ++i)
            page.line(kGreyCell);
        page.line(kRowEnd);
    };
    // The four rows below the names: an empty first column, then three values.
    const auto valueRow = [&](QStringView first, QStringView second, QStringView third) {
        page.line(kRowStart);
        page.line(kEmptyCell);
        page.cell(first);
        page.cell(second);
        page.cell(third);
        page.line(kRowEnd);
    };
    // Declared outside the loop and cleared with resize(0), so one buffer serves every record.
    QString place;
    greyRow();
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Record i+4 is asked to prefetch while record i is written; the bound keeps the index
        // inside the list.
        if (i + 4 < records.size())
            records[i + 4].prefetch();
        // Every field found once, not one look-up each.
        const auto fields = records[i].fieldViews();
        // Field numbers start at 1, so field number 1 is index 0.
        const auto field = [&fields](int number) { return fields[std::size_t(number - 1)]; };
        const QStringView postcode = field(Field::PLZ);
        const QStringView town = field(Field::Wohnort);
        const QStringView birthday = field(Field::Geburtstag);
        // First row: surname or company and first name, then the private and business labels in
        // place of values.
        page.line(kRowStart);
        page.cell(field(Field::NachnameFirma));
        page.cell(field(Field::Vorname));
        page.line(kPrivateLabel);
        page.line(kBusinessLabel);
        page.line(kRowEnd);
        valueRow(field(Field::Strasse), field(Field::PTelefon), field(Field::GTelefon));
        // One of the two alone keeps its blank, as the page always had it.
        place.resize(0);
        // Postcode "80331" and town "München" give "80331 München"; with both empty, place stays
        // empty and becomes an empty cell.
        if (!postcode.isEmpty() || !town.isEmpty()) {
            place += postcode;
            place += u' ';
            place += town;
        }
        valueRow(place, field(Field::PMobil), field(Field::GMobil));
        // dayMonthYear turns a stored "1970-05-03" into "03.05.1970"; an empty birthday gives an
        // empty cell.
        valueRow(DateText::isEmpty(birthday) ? QString() : RecordTextBlock::dayMonthYear(birthday.toString()),
                 field(Field::PFax), field(Field::GFax));
        valueRow(field(Field::Sonstiges), field(Field::PeMail), field(Field::GeMail));
        greyRow();
    }
    // The closing tags, in the reverse order of the opening ones.
    for (const char* end : {"</table>", "</center></div>", "<p>&nbsp;</p>", "</body>", "</html>"})
        page.line(end);
}

} // namespace

bool write(const QList<AddressRecord>& records, QIODevice& out, QString* error)
{
    Windows1252Stream stream(out);
    PageWriter page(stream);
    writePage(records, page);
    return stream.finish(error);
}

} // namespace HtmlExport
