#include "HtmlExport.h"

#include "RecordTextBlock.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

namespace HtmlExport {

namespace {

const QString kGreyCell = QStringLiteral("    <td bgcolor=\"#C0C0C0\">&nbsp;</td>");
const QString kEmptyCell = QStringLiteral("    <td>&nbsp;</td>");

QString escaped(QString value)
{
    value.replace(u'&', QStringLiteral("&amp;"));
    value.replace(u'<', QStringLiteral("&lt;"));
    value.replace(u'>', QStringLiteral("&gt;"));
    value.replace(u'"', QStringLiteral("&quot;"));
    return value;
}

QString cell(const QString& value)
{
    if (value.isEmpty())
        return kEmptyCell;
    return QStringLiteral("    <td valign=\"top\"><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" "
                          "size=\"2\">") +
           escaped(value) + QStringLiteral("</font></td>");
}

QString label(const QString& text)
{
    return QStringLiteral("    <td><p style=\"margin-top: 0; margin-bottom: 0\"><font face=\"Arial\" size=\"1\">") +
           text + QStringLiteral("</font></td>");
}

void row(QStringList& out, const QStringList& cells)
{
    out.append(QStringLiteral("  <tr>"));
    out += cells;
    out.append(QStringLiteral("  </tr>"));
}

} // namespace

QStringList page(const QList<AddressRecord>& records)
{
    QStringList out = {
        "<html>",
        "<head>",
        "<title>Adressbuch</title>",
        "<meta Name=\"description\" Content=\"Adressbuch\">",
        "<meta Name=\"keywords\" Content=\"Adressbuch, Adressen, Kontakte, Geburtstage\">",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">",
        "</head>",
        "<body>",
        "<p align=\"center\"><font face=\"Arial\" size=\"3\" "
        "color=\"#FF0000\"><strong><u>Adressbuch</u></strong></font></p>",
        "<div align=\"center\"><center>",
        "<table border=\"1\">",
    };
    const QStringList grey = {kGreyCell, kGreyCell, kGreyCell, kGreyCell};
    row(out, grey);
    for (const AddressRecord& r : records) {
        const QString postcode = r.field(Field::PLZ);
        const QString town = r.field(Field::Wohnort);
        // One of the two alone keeps its blank, as the page always had it.
        const QString place = postcode.isEmpty() && town.isEmpty() ? QString() : postcode + u' ' + town;
        const QString birthday = r.field(Field::Geburtstag);
        row(out, {cell(r.field(Field::NachnameFirma)), cell(r.field(Field::Vorname)),
                  label(QStringLiteral("Tel / Mobil / Fax / E-Mail (privat):")),
                  label(QStringLiteral("Tel / Mobil / Fax / E-Mail (gesch.):"))});
        row(out, {kEmptyCell, cell(r.field(Field::Strasse)), cell(r.field(Field::PTelefon)),
                  cell(r.field(Field::GTelefon))});
        row(out, {kEmptyCell, cell(place), cell(r.field(Field::PMobil)), cell(r.field(Field::GMobil))});
        row(out, {kEmptyCell, cell(DateText::isEmpty(birthday) ? QString() : RecordTextBlock::dayMonthYear(birthday)),
                  cell(r.field(Field::PFax)), cell(r.field(Field::GFax))});
        row(out,
            {kEmptyCell, cell(r.field(Field::Sonstiges)), cell(r.field(Field::PeMail)), cell(r.field(Field::GeMail))});
        row(out, grey);
    }
    out += {"</table>", "</center></div>", "<p>&nbsp;</p>", "</body>", "</html>"};
    return out;
}

} // namespace HtmlExport
