/*
 * Turns address records into vCard 3.0 or 4.0 text. CardText gathers a card's lines, folding and
 * UTF-8 encoding each one as it is added. cardWithUid writes the properties in a fixed order:
 * identity and name, then address, phones, mails, dates, note and link. Anything else goes into
 * X-KONTURA-FELD<n> lines. card derives the UID from the name and an occurrence count, and write
 * keeps that count per name while it streams the cards, skipping records with no field filled.
 */
#include "VCardWriter.h"

#include "ContentLine.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <QHash>
#include <QUuid>

namespace VCardWriter {

namespace {

using ContentLine::escapeText;

// One record field with its TYPE values: lowercase for 4.0, uppercase for 3.0.
struct Phone
{
    int field;
    const char* types4;
    const char* types3;
};

// Private numbers first, as address books list them.
constexpr Phone kPhones[] = {
    {Field::PTelefon, "home,voice", "HOME,VOICE"}, {Field::PMobil, "home,cell", "HOME,CELL"},
    {Field::PFax, "home,fax", "HOME,FAX"},         {Field::GTelefon, "work,voice", "WORK,VOICE"},
    {Field::GMobil, "work,cell", "WORK,CELL"},     {Field::GFax, "work,fax", "WORK,FAX"},
};

// Callers pass unfolded text; line folds and encodes it, so nothing must be folded twice.
class CardText
{
public:
    explicit CardText(Version version) : m_v4(version == Version::V4_0) {}

    void line(const QString& text) { m_bytes += ContentLine::fold(text.toUtf8()); }
    void text(const QString& nameAndParameters, const QString& value)
    {
        // An empty value writes no property at all, which is why flags and free fields can go
        // through fieldProperty unconditionally.
        if (!value.isEmpty())
            line(nameAndParameters + u':' + escapeText(value));
    }
    // A date field: BDAY, ANNIVERSARY, DEATHDATE in 4.0, their 3.0 names given by the caller.
    void date(const AddressRecord& record, int field, const QString& name)
    {
        const QString stored = record.field(field);
        if (DateText::isEmpty(stored))
            return;
        const auto date = DateText::parse(stored);
        // A text that does not parse, or parses to a year outside 1000–9999 or to the "no date",
        // is written only as X-KONTURA-FELD<field>, verbatim.
        if (!date || !carriesDate(*date)) {
            fieldProperty(field, stored);
            return;
        }
        // A 1604 year means no year: 12 March becomes "--0312" in 4.0. In 3.0 it stays 1604-03-12,
        // marked by the X-APPLE-OMIT-YEAR parameter.
        if (date->year() == kUnknownYear) {
            if (m_v4)
                line(name + date->toString(u":--MMdd"));
            else // what Apple's programs write and read
                line(name + QStringLiteral(";X-APPLE-OMIT-YEAR=%1:").arg(kUnknownYear) + date->toString(u"yyyy-MM-dd"));
        } else {
            // 4.0 uses the basic form, as in 19710312; 3.0 uses the extended form, as in
            // 1971-03-12.
            line(name + u':' + date->toString(m_v4 ? u"yyyyMMdd" : u"yyyy-MM-dd"));
        }
        // "1971.03.12" reads as a date, but only its own property gives back the text as it was.
        if (DateText::format(*date) != stored)
            fieldProperty(field, stored);
    }
    void fieldProperty(int field, const QString& value)
    {
        text(QLatin1String(kFieldProperty) + QString::number(field), value);
    }
    bool v4() const { return m_v4; }
    // Moves the bytes out, leaving the buffer empty, so it belongs at the end of a card.
    QByteArray take() { return std::move(m_bytes); }

private:
    bool m_v4;
    QByteArray m_bytes;
};

// U+001F separates the two fields, so ("Ab", "") and ("A", "b") give different keys.
QString nameKey(const AddressRecord& record)
{
    return record.field(Field::NachnameFirma) + u'\x1f' + record.field(Field::Vorname);
}

// A version 5 UUID under a fixed namespace is the same for the same name key and occurrence on
// every run, so exporting a record again yields the same UID.
QString uid(const AddressRecord& record, int occurrence)
{
    static const QUuid kNamespace(QStringLiteral("{6f1c5a52-3b0e-4d8e-9a57-1f0e2c7b9d41}"));
    return QUuid::createUuidV5(kNamespace, (nameKey(record) + u'\x1f' + QString::number(occurrence)).toUtf8())
        .toString(QUuid::WithoutBraces);
}

bool hasAnyField(const AddressRecord& record)
{
    // Fields are numbered from 1 through kFieldCount.
    for (int field = 1; field <= AddressRecord::kFieldCount; ++field) {
        if (!record.fieldView(field).isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool travelsAsFieldProperty(int field)
{
    // The three date fields, their three flag fields and the whole free-field range.
    return field == Field::Geburtstag || field == Field::GeburtstagDeaktiviert || field == Field::Jahrestag ||
           field == Field::JahrestagDeaktiviert || field == Field::Todestag || field == Field::TodestagDeaktiviert ||
           (field >= Field::FirstFree && field <= Field::LastFree);
}

bool carriesDate(QDate date)
{
    return date.isValid() && date.year() >= 1000 && date.year() <= 9999 && date != DateText::noDate();
}

QString webAddress(const QString& link)
{
    for (const QChar c : link) {
        // A backslash, a control character or DEL disqualifies the whole link, so it travels only
        // as X-KONTURA-LINK.
        if (c == u'\\' || c.unicode() < 0x20 || c == u'\x7f')
            return {};
    }
    if (link.startsWith(u"http:", Qt::CaseInsensitive) || link.startsWith(u"https:", Qt::CaseInsensitive))
        return link;
    if (link.startsWith(u"www.", Qt::CaseInsensitive))
        return QStringLiteral("http://") + link;
    return {};
}

QByteArray card(const AddressRecord& record, Version version, int occurrence)
{
    // 4.0 writes the UID as a URN; 3.0 writes the bare UUID.
    const QString prefix = version == Version::V4_0 ? QStringLiteral("urn:uuid:") : QString();
    return cardWithUid(record, version, prefix + uid(record, occurrence));
}

QByteArray cardWithUid(const AddressRecord& record, Version version, const QString& uid)
{
    CardText card(version);
    const bool v4 = card.v4();
    card.line(QStringLiteral("BEGIN:VCARD"));
    card.line(v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
    card.line(QStringLiteral("PRODID:-//Kontura//Kontura//DE"));
    card.line(QStringLiteral("UID:") + uid);

    const QString last = record.field(Field::NachnameFirma);
    const QString first = record.field(Field::Vorname);
    // N has five components (family, given, additional, prefixes, suffixes); the last three stay
    // empty.
    card.line(QStringLiteral("N:") + escapeText(last) + u';' + escapeText(first) + QStringLiteral(";;;"));
    // FN is required in both versions, even when empty.
    card.line(QStringLiteral("FN:") + escapeText((first + u' ' + last).trimmed()));

    const QString street = record.field(Field::Strasse);
    const QString postcode = record.field(Field::PLZ);
    const QString town = record.field(Field::Wohnort);
    // ADR appears only if one of the three fields is filled; PO box, extended address, region and
    // country stay empty.
    if (!street.isEmpty() || !postcode.isEmpty() || !town.isEmpty()) {
        // PO box; extended address; street; locality; region; postal code; country
        card.line((v4 ? QStringLiteral("ADR;TYPE=home:;;") : QStringLiteral("ADR;TYPE=HOME:;;")) + escapeText(street) +
                  u';' + escapeText(town) + QStringLiteral(";;") + escapeText(postcode) + u';');
    }
    for (const Phone& phone : kPhones) {
        card.text(QStringLiteral("TEL;TYPE=") + QLatin1String(v4 ? phone.types4 : phone.types3),
                  record.field(phone.field));
    }
    card.text(v4 ? QStringLiteral("EMAIL;TYPE=home") : QStringLiteral("EMAIL;TYPE=INTERNET,HOME"),
              record.field(Field::PeMail));
    card.text(v4 ? QStringLiteral("EMAIL;TYPE=work") : QStringLiteral("EMAIL;TYPE=INTERNET,WORK"),
              record.field(Field::GeMail));

    card.date(record, Field::Geburtstag, QStringLiteral("BDAY"));
    // 3.0 has neither; these X- names are the ones other programs read.
    card.date(record, Field::Jahrestag, v4 ? QStringLiteral("ANNIVERSARY") : QStringLiteral("X-ANNIVERSARY"));
    card.date(record, Field::Todestag, v4 ? QStringLiteral("DEATHDATE") : QStringLiteral("X-DEATHDATE"));

    QString note = record.field(Field::Sonstiges);
    // Stored "|" marks are turned back into real line breaks before the value is escaped.
    note.replace(kNoteLineBreak, u'\n');
    card.text(QStringLiteral("NOTE"), note);

    const QString link = record.field(Field::Link);
    if (!link.isEmpty()) {
        // A URL is a URI, not text: it is written without escapes.
        const QString web = webAddress(link);
        if (!web.isEmpty())
            card.line(QStringLiteral("URL:") + web);
        // When the URL differs from the stored text (a prefix was added, or there is no URL), the
        // exact text also goes out as X-KONTURA-LINK, so reading restores the field unchanged.
        if (web != link)
            card.text(QLatin1String(kLinkProperty), link);
    }

    // Flags and free fields always travel as X-KONTURA-FELD<n>; empty ones produce nothing.
    for (int field : {Field::GeburtstagDeaktiviert, Field::JahrestagDeaktiviert, Field::TodestagDeaktiviert})
        card.fieldProperty(field, record.field(field));
    for (int field = Field::FirstFree; field <= Field::LastFree; ++field)
        card.fieldProperty(field, record.field(field));
    card.line(QStringLiteral("END:VCARD"));
    return card.take();
}

bool write(const QList<AddressRecord>& records, Version version, QIODevice& out, QString* error)
{
    QHash<QString, int> names;
    for (const AddressRecord& record : records) {
        if (!hasAnyField(record))
            continue;
        // The count is taken before the increment: the first record with a name key gets 0, the
        // second 1. Skipped empty records do not count.
        const QByteArray bytes = card(record, version, names[nameKey(record)]++);
        // A short write counts as failure. Cards already written stay on the device.
        if (out.write(bytes) != bytes.size()) {
            if (error)
                *error = out.errorString();
            return false;
        }
    }
    return true;
}

QString suggestedFileName(const AddressRecord& record)
{
    QString name = (record.field(Field::Vorname) + u' ' + record.field(Field::NachnameFirma)).simplified();
    for (QChar& c : name) {
        // Control characters and the nine characters Windows refuses in file names become "_".
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // Windows drops a final dot or blank; a name of dots alone names no file.
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Datensatz");
    return name + QStringLiteral(".vcf");
}

} // namespace VCardWriter
