#include "HtmlExport.h"

#include "RecordTextBlock.h"
#include "platform/Windows1252.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <cstring>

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

// The page's lines, written as Windows-1252 bytes as they come: the markup is ASCII and goes in as it
// is, and only the values are escaped and encoded, character by character.
class PageWriter
{
public:
    explicit PageWriter(QIODevice& out) : m_out(out), m_chunk(kChunk, Qt::Uninitialized) {}

    void line(QByteArrayView ascii)
    {
        put(ascii);
        put("\r\n");
    }

    void cell(QStringView value)
    {
        if (value.isEmpty())
            return line(kEmptyCell);
        put(kValueStart);
        appendEscaped(value);
        put(kCellEnd);
        put("\r\n");
    }

    // Whether every byte went out; why not in error.
    bool finish(QString* error)
    {
        flush();
        if (!m_missing.isEmpty()) {
            if (error)
                *error = QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: ") + m_missing;
            return false;
        }
        if (!m_written && error)
            *error = m_out.errorString();
        return m_written;
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;

    // value with the characters that are markup written as entities.
    void appendEscaped(QStringView value)
    {
        for (const QChar c : value) {
            switch (c.unicode()) {
            case u'&':
                put("&amp;");
                break;
            case u'<':
                put("&lt;");
                break;
            case u'>':
                put("&gt;");
                break;
            case u'"':
                put("&quot;");
                break;
            default:
                if (c.unicode() < 0x80) {
                    put(char(c.unicode()));
                } else if (const auto byte = Windows1252::byteOf(c)) {
                    put(*byte);
                } else if (!m_missing.contains(c)) {
                    m_missing += c;
                }
            }
        }
    }

    // Straight into the chunk: a page of 100,000 records is some twenty million of these.
    void put(QByteArrayView bytes)
    {
        if (m_used + bytes.size() > m_chunk.size()) {
            flush();
            if (bytes.size() > m_chunk.size())
                m_chunk.resize(bytes.size());
        }
        std::memcpy(m_chunk.data() + m_used, bytes.data(), std::size_t(bytes.size()));
        m_used += bytes.size();
    }
    void put(char byte)
    {
        if (m_used == m_chunk.size())
            flush();
        m_chunk.data()[m_used++] = byte;
    }

    void flush()
    {
        m_written = m_written && m_out.write(m_chunk.constData(), m_used) == m_used;
        m_used = 0;
    }

    QIODevice& m_out;
    QByteArray m_chunk;
    qsizetype m_used = 0;
    QString m_missing;
    bool m_written = true;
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

    const auto greyRow = [&] {
        page.line(kRowStart);
        for (int i = 0; i < 4; ++i)
            page.line(kGreyCell);
        page.line(kRowEnd);
    };
    QString place;
    greyRow();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i + 4 < records.size())
            records[i + 4].prefetch();
        const AddressRecord& r = records[i];
        const QStringView postcode = r.fieldView(Field::PLZ);
        const QStringView town = r.fieldView(Field::Wohnort);
        const QStringView birthday = r.fieldView(Field::Geburtstag);
        page.line(kRowStart);
        page.cell(r.fieldView(Field::NachnameFirma));
        page.cell(r.fieldView(Field::Vorname));
        page.line(kPrivateLabel);
        page.line(kBusinessLabel);
        page.line(kRowEnd);
        page.line(kRowStart);
        page.line(kEmptyCell);
        page.cell(r.fieldView(Field::Strasse));
        page.cell(r.fieldView(Field::PTelefon));
        page.cell(r.fieldView(Field::GTelefon));
        page.line(kRowEnd);
        page.line(kRowStart);
        page.line(kEmptyCell);
        // One of the two alone keeps its blank, as the page always had it.
        place.resize(0);
        if (!postcode.isEmpty() || !town.isEmpty()) {
            place += postcode;
            place += u' ';
            place += town;
        }
        page.cell(place);
        page.cell(r.fieldView(Field::PMobil));
        page.cell(r.fieldView(Field::GMobil));
        page.line(kRowEnd);
        page.line(kRowStart);
        page.line(kEmptyCell);
        page.cell(DateText::isEmpty(birthday) ? QString() : RecordTextBlock::dayMonthYear(birthday.toString()));
        page.cell(r.fieldView(Field::PFax));
        page.cell(r.fieldView(Field::GFax));
        page.line(kRowEnd);
        page.line(kRowStart);
        page.line(kEmptyCell);
        page.cell(r.fieldView(Field::Sonstiges));
        page.cell(r.fieldView(Field::PeMail));
        page.cell(r.fieldView(Field::GeMail));
        page.line(kRowEnd);
        greyRow();
    }
    for (const char* end : {"</table>", "</center></div>", "<p>&nbsp;</p>", "</body>", "</html>"})
        page.line(end);
}

} // namespace

bool write(const QList<AddressRecord>& records, QIODevice& out, QString* error)
{
    PageWriter page(out);
    writePage(records, page);
    return page.finish(error);
}

} // namespace HtmlExport
