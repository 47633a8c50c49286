#include "HtmlExport.h"

#include "RecordTextBlock.h"
#include "platform/Windows1252.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

namespace HtmlExport {

namespace {

const QString kGreyCell = QStringLiteral("    <td bgcolor=\"#C0C0C0\">&nbsp;</td>");
const QString kEmptyCell = QStringLiteral("    <td>&nbsp;</td>");
const QString kValueStart = QStringLiteral(
    "    <td valign=\"top\"><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"2\">");
const QString kLabelStart =
    QStringLiteral("    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"1\">");
const QString kCellEnd = QStringLiteral("</font></td>");

// value with the characters that are markup written as entities.
void appendEscaped(QString& out, QStringView value)
{
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Hands every line of the page to line(); one buffer is reused for the cell lines.
template <typename Line> void writePage(const QList<AddressRecord>& records, Line&& line)
{
    for (const char* head :
         {"<html>", "<head>", "<title>Adressbuch</title>", "<meta Name=\"description\" Content=\"Adressbuch\">",
          "<meta Name=\"keywords\" Content=\"Adressbuch, Adressen, Kontakte, Geburtstage\">",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">", "</head>", "<body>",
          "<p align=\"center\"><font face=\"Arial\" size=\"3\" "
          "color=\"#FF0000\"><strong><u>Adressbuch</u></strong></font></p>",
          "<div align=\"center\"><center>", "<table border=\"1\">"})
        line(QString::fromLatin1(head));

    QString buffer;
    const auto cell = [&](QStringView value) {
        if (value.isEmpty())
            return line(kEmptyCell);
        buffer.resize(0);
        buffer += kValueStart;
        appendEscaped(buffer, value);
        buffer += kCellEnd;
        line(buffer);
    };
    const auto label = [&](const QString& text) {
        buffer.resize(0);
        buffer += kLabelStart;
        buffer += text;
        buffer += kCellEnd;
        line(buffer);
    };
    const QString rowStart = QStringLiteral("  <tr>");
    const QString rowEnd = QStringLiteral("  </tr>");
    const auto greyRow = [&] {
        line(rowStart);
        for (int i = 0; i < 4; ++i)
            line(kGreyCell);
        line(rowEnd);
    };
    const QString privateLabel = QStringLiteral("Tel / Mobil / Fax / E-Mail (privat):");
    const QString businessLabel = QStringLiteral("Tel / Mobil / Fax / E-Mail (gesch.):");

    greyRow();
    for (const AddressRecord& r : records) {
        const QStringView postcode = r.fieldView(Field::PLZ);
        const QStringView town = r.fieldView(Field::Wohnort);
        const QStringView birthday = r.fieldView(Field::Geburtstag);
        line(rowStart);
        cell(r.fieldView(Field::NachnameFirma));
        cell(r.fieldView(Field::Vorname));
        label(privateLabel);
        label(businessLabel);
        line(rowEnd);
        line(rowStart);
        line(kEmptyCell);
        cell(r.fieldView(Field::Strasse));
        cell(r.fieldView(Field::PTelefon));
        cell(r.fieldView(Field::GTelefon));
        line(rowEnd);
        line(rowStart);
        line(kEmptyCell);
        // One of the two alone keeps its blank, as the page always had it.
        cell(postcode.isEmpty() && town.isEmpty() ? QString() : postcode.toString() + u' ' + town.toString());
        cell(r.fieldView(Field::PMobil));
        cell(r.fieldView(Field::GMobil));
        line(rowEnd);
        line(rowStart);
        line(kEmptyCell);
        cell(DateText::isEmpty(birthday) ? QString() : RecordTextBlock::dayMonthYear(birthday.toString()));
        cell(r.fieldView(Field::PFax));
        cell(r.fieldView(Field::GFax));
        line(rowEnd);
        line(rowStart);
        line(kEmptyCell);
        cell(r.fieldView(Field::Sonstiges));
        cell(r.fieldView(Field::PeMail));
        cell(r.fieldView(Field::GeMail));
        line(rowEnd);
        greyRow();
    }
    for (const char* end : {"</table>", "</center></div>", "<p>&nbsp;</p>", "</body>", "</html>"})
        line(QString::fromLatin1(end));
}

} // namespace

bool write(const QList<AddressRecord>& records, QIODevice& out, QString* error)
{
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray chunk;
    chunk.reserve(kChunk + 4096);
    QString missing;
    bool written = true;
    const auto flush = [&] {
        written = written && out.write(chunk) == chunk.size();
        chunk.resize(0);
    };
    writePage(records, [&](const QString& line) {
        const qsizetype at = chunk.size();
        chunk.resize(at + line.size() + 2);
        if (!Windows1252::encodeInto(line, chunk.data() + at)) {
            for (const QChar c : Windows1252::unencodableCharacters(line)) {
                if (!missing.contains(c))
                    missing.append(c);
            }
        }
        chunk[at + line.size()] = '\r';
        chunk[at + line.size() + 1] = '\n';
        if (chunk.size() >= kChunk)
            flush();
    });
    flush();
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: ") + missing;
        return false;
    }
    if (!written && error)
        *error = out.errorString();
    return written;
}

} // namespace HtmlExport
