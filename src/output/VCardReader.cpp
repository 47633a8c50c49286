#include "VCardReader.h"

#include "VCardLine.h"
#include "VCardWriter.h"
#include "platform/Windows1252.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace VCardReader {

using VCardLine::decodeValue;
using VCardLine::Property;
using VCardLine::splitCards;

namespace {

// A URL is a URI, not text; only the backslashes some programs put before ":" "," ";" are dropped.
QString urlText(const Property& property)
{
    const QString raw = decodeValue(property);
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size() && QStringView(u"\\,;:").contains(raw[i + 1]))
            ++i;
        out += raw[i];
    }
    return out;
}

// A date of the forms 19710312, 1971-03-12, --0312, --03-12, with or without a time after "T". The
// result is the field's text; empty for 1 January 1900, the program's "no date"; nullopt when it is no
// date the field can hold (free text, a year-and-month, a year before 1000).
std::optional<QString> dateText(const QString& value, const Property& property)
{
    if (property.parameter("VALUE").contains(u"text", Qt::CaseInsensitive))
        return std::nullopt;
    QString text = value.trimmed();
    if (const qsizetype time = text.indexOf(u'T', 0, Qt::CaseInsensitive); time >= 0)
        text.truncate(time);
    static const QRegularExpression withYear(QStringLiteral("^([0-9]{4})-?([0-9]{2})-?([0-9]{2})$"));
    static const QRegularExpression withoutYear(QStringLiteral("^--([0-9]{2})-?([0-9]{2})$"));
    int year = VCardWriter::kUnknownYear;
    int month = 0;
    int day = 0;
    if (const auto match = withYear.match(text); match.hasMatch()) {
        // Apple writes a birthday without a year as that year with X-APPLE-OMIT-YEAR naming it.
        const QString omitted = property.parameter("X-APPLE-OMIT-YEAR").value(0).trimmed();
        if (match.captured(1) != omitted)
            year = match.captured(1).toInt();
        month = match.captured(2).toInt();
        day = match.captured(3).toInt();
    } else if (const auto dayOnly = withoutYear.match(text); dayOnly.hasMatch()) {
        month = dayOnly.captured(1).toInt();
        day = dayOnly.captured(2).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (date == DateText::noDate())
        return QString();
    if (!VCardWriter::carriesDate(date))
        return std::nullopt;
    return DateText::format(date);
}

// --- One card -------------------------------------------------------------------------------------------

const QHash<QByteArray, QString>& noteLabels()
{
    using namespace Qt::StringLiterals;
    static const QHash<QByteArray, QString> labels = {
        {"TITLE", u"Position"_s},
        {"ROLE", u"Funktion"_s},
        {"NICKNAME", u"Spitzname"_s},
        {"CATEGORIES", u"Kategorien"_s},
        {"IMPP", u"Chat"_s},
        {"RELATED", u"Beziehung"_s},
        {"GENDER", u"Geschlecht"_s},
        {"LANG", u"Sprache"_s},
        {"TZ", u"Zeitzone"_s},
        {"GEO", u"Koordinaten"_s},
        {"X-ABRELATEDNAMES", u"Beziehung"_s},
        {"X-SOCIALPROFILE", u"Profil"_s},
        {"X-TWITTER", u"Twitter"_s},
        {"X-MAIDENNAME", u"Geburtsname"_s},
        {"X-PHONETIC-FIRST-NAME", u"Aussprache Vorname"_s},
        {"X-PHONETIC-LAST-NAME", u"Aussprache Nachname"_s},
        {"X-AIM", u"Chat (AIM)"_s},
        {"X-ICQ", u"Chat (ICQ)"_s},
        {"X-JABBER", u"Chat (Jabber)"_s},
        {"X-MSN", u"Chat (MSN)"_s},
        {"X-YAHOO", u"Chat (Yahoo)"_s},
        {"X-SKYPE", u"Chat (Skype)"_s},
        {"X-SKYPE-USERNAME", u"Chat (Skype)"_s},
        {"X-GOOGLE-TALK", u"Chat (Google Talk)"_s},
        {"X-GTALK", u"Chat (Google Talk)"_s},
        {"X-QQ", u"Chat (QQ)"_s},
        {"X-GADUGADU", u"Chat (Gadu-Gadu)"_s},
    };
    return labels;
}

// Properties that describe the file or the card rather than the person, or repeat what others say
// (LABEL is the printed form of an ADR), or hold pictures and keys the database has no place for.
bool isIgnored(const QByteArray& name)
{
    static const QSet<QByteArray> ignored = {"VERSION", "PRODID", "UID",   "REV",          "PHOTO",       "LOGO",
                                             "SOUND",   "KEY",    "CLASS", "NAME",         "PROFILE",     "SOURCE",
                                             "KIND",    "MEMBER", "XML",   "CLIENTPIDMAP", "SORT-STRING", "LABEL",
                                             "MAILER",  "AGENT",  "BEGIN", "END"};
    return ignored.contains(name);
}

bool isAnniversary(const QByteArray& name)
{
    return name == "ANNIVERSARY" || name == "X-ANNIVERSARY" || name == "X-EVOLUTION-ANNIVERSARY" ||
           name == "X-MS-ANNIVERSARY";
}

// Phones and address books write the country on every address; in this German address book only a
// foreign one says something the record does not.
bool isDomestic(const QString& country)
{
    static const QStringList names = {QStringLiteral("Deutschland"), QStringLiteral("Germany"),
                                      QStringLiteral("DE"),          QStringLiteral("DEU"),
                                      QStringLiteral("D"),           QStringLiteral("Bundesrepublik Deutschland")};
    return names.contains(country.trimmed(), Qt::CaseInsensitive);
}

// What the database file can carry of one value: it is line-based, so a line break becomes the note's
// "|" (as in the mail templates) or, in any other field, a blank; and it has no escape for a double
// quote, so in the rare field that starts with one, or holds one beside the separator, the quotes become
// apostrophes, and requoted is set to tell the user. Everything else is kept as it is.
QString storable(int field, QString value, QChar separator, bool& requoted)
{
    const QChar lineBreak = field == Field::Sonstiges ? VCardWriter::kNoteLineBreak : u' ';
    value.replace(QStringLiteral("\r\n"), QString(lineBreak));
    value.replace(u'\r', lineBreak);
    value.replace(u'\n', lineBreak);
    requoted = !RecordLineFormat::roundTrips(value, separator);
    if (requoted)
        value.replace(u'"', u'\'');
    return value;
}

class CardReader
{
public:
    explicit CardReader(const QList<Property>& properties) : m_properties(properties) { read(); }

    // requoted: the fields whose quotes had to become apostrophes.
    AddressRecord record(QChar separator, QList<int>& requoted) const
    {
        std::array<QString, AddressRecord::kFieldCount + 1> fields = m_fields;
        fields[Field::Sonstiges] = (m_notes + m_lines).join(u'\n');
        AddressRecord record;
        for (int field = 1; field <= AddressRecord::kFieldCount; ++field) {
            bool changed = false;
            record.setField(field, storable(field, fields[field], separator, changed));
            if (changed)
                requoted.append(field);
        }
        return record;
    }
    bool isEmpty() const
    {
        return m_notes.isEmpty() && m_lines.isEmpty() &&
               std::all_of(m_fields.begin(), m_fields.end(), [](const QString& f) { return f.isEmpty(); });
    }
    QString name() const
    {
        const QString name = (m_fields[Field::Vorname] + u' ' + m_fields[Field::NachnameFirma]).trimmed();
        if (!name.isEmpty())
            return name;
        return m_formattedName.isEmpty() ? QStringLiteral("ohne Namen") : m_formattedName;
    }
    // Property -> the characters of its values that have no Windows-1252 byte.
    const QMap<QByteArray, QString>& unstorable() const { return m_unstorable; }
    bool holdsControlCharacters() const { return m_controlCharacters; }
    const QStringList& labels() const { return m_labels; }

    // What a card written from the record would not say again: the properties no field took and that a
    // written card has no property of its own for, and the note lines they made.
    void kept(Card& card, bool noteRequoted) const
    {
        static const QSet<QByteArray> written = {"BEGIN", "END", "VERSION", "PRODID", "UID", "REV", "N", "FN", "NOTE"};
        QSet<const Property*> kept;
        for (qsizetype i = 0; i < m_properties.size(); ++i) {
            const Property& p = m_properties[i];
            if (m_taken.contains(&p) || written.contains(p.name))
                continue;
            kept.insert(&p);
            card.keptProperties.append(i);
        }
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            // As they stand in the note: its quotes were replaced all together or not at all.
            QString line = m_lines[i];
            if (noteRequoted)
                line.replace(u'"', u'\'');
            const bool isKept = kept.contains(m_lineOwners[i]);
            card.noteLines.append(line);
            card.noteLineKept.append(isKept);
            if (isKept)
                card.keptNoteLines.append(line);
        }
    }

private:
    QString text(const Property& p) const { return VCardLine::unescapeText(decodeValue(p), !m_v21); }
    QStringList components(const Property& p) const
    {
        QStringList parts = VCardLine::splitComponents(decodeValue(p));
        for (QString& part : parts)
            part = VCardLine::unescapeText(part, !m_v21);
        return parts;
    }
    QList<const Property*> all(QByteArrayView name) const
    {
        QList<const Property*> found;
        for (const Property& p : m_properties) {
            if (p.name == name)
                found.append(&p);
        }
        // The preferred one first; otherwise as written.
        std::stable_sort(found.begin(), found.end(),
                         [](const Property* a, const Property* b) { return a->preference() < b->preference(); });
        return found;
    }
    const Property* first(QByteArrayView name) const
    {
        const auto found = all(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    void check(const QString& value, const Property& p)
    {
        // NUL and other control characters are no part of a name or an address: a file that is not text,
        // or a broken one. Line breaks and tabs of notes are text.
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) {
                const char16_t u = c.unicode();
                return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
            }))
            m_controlCharacters = true;
        const QString refused = Windows1252::unencodableCharacters(value);
        if (refused.isEmpty())
            return;
        QString& known = m_unstorable[p.name];
        QSet<char16_t>& seen = m_unstorableSeen[p.name];
        for (const QChar c : refused) {
            if (!seen.contains(c.unicode())) {
                seen.insert(c.unicode());
                known += c;
            }
        }
    }
    // Into the field if it is still empty; false when it is taken.
    bool put(int field, const QString& value, const Property& p)
    {
        if (value.isEmpty())
            return true;
        if (!m_fields[field].isEmpty())
            return false;
        m_fields[field] = value;
        m_taken.insert(&p);
        check(value, p);
        return true;
    }
    void note(const QString& label, QString value, const Property& p)
    {
        value.replace(u'\r', u' ');
        value.replace(u'\n', u' ');
        value = value.trimmed();
        if (value.isEmpty())
            return;
        // The label too: an unknown property is noted under its own name, which may be anything.
        const QString line = label + QStringLiteral(": ") + value;
        m_lines.append(line);
        m_lineOwners.append(&p);
        check(line, p);
        // A set beside the list: a card of thousands of unknown properties would otherwise be quadratic.
        if (!m_labelSet.contains(label)) {
            m_labelSet.insert(label);
            m_labels.append(label);
        }
    }

    void read()
    {
        for (const Property& p : m_properties) {
            if (p.name == "VERSION")
                m_v21 = decodeValue(p).trimmed().startsWith(u'2');
            else if (p.name == "X-ABLABEL")
                m_groupLabels.insert(p.group, decodeValue(p));
        }
        readNames();
        readPhones();
        readMailAddresses();
        readAddresses();
        readLinks();
        for (const Property& p : m_properties)
            readOther(p);
        // Our own properties last: they give back exactly what the standard ones could only approximate.
        for (const Property& p : m_properties) {
            if (!p.name.startsWith(VCardWriter::kFieldProperty))
                continue;
            bool ok = false;
            const int field = p.name.sliced(qstrlen(VCardWriter::kFieldProperty)).toInt(&ok);
            if (!ok || !VCardWriter::travelsAsFieldProperty(field))
                continue;
            QString value = text(p);
            if (Field::describe(field).kind == Field::Kind::Date && DateText::isEmpty(value))
                value.clear();
            m_fields[field] = value;
            m_taken.insert(&p);
            check(value, p);
        }
    }

    void readNames()
    {
        QString family;
        QString given;
        const Property* n = first("N");
        if (n) {
            const QStringList parts = components(*n);
            family = parts.value(0);
            given = parts.value(1);
            if (const QString additional = parts.value(2); !additional.isEmpty())
                given = given.isEmpty() ? additional : given + u' ' + additional;
            note(QStringLiteral("Anrede"), parts.value(3), *n);
            note(QStringLiteral("Namenszusatz"), parts.value(4), *n);
        }
        const Property* fn = first("FN");
        if (fn)
            m_formattedName = text(*fn).trimmed();
        QString organisation;
        const Property* org = first("ORG");
        if (org) {
            QStringList units = components(*org);
            units.removeAll(QString());
            organisation = units.join(QStringLiteral(", "));
        }
        if (!family.isEmpty()) {
            put(Field::NachnameFirma, family, *n);
            if (org && organisation != family)
                note(QStringLiteral("Firma"), organisation, *org);
        } else if (!organisation.isEmpty()) {
            put(Field::NachnameFirma, organisation, *org); // a company's card
        } else if (given.isEmpty() && fn) {
            put(Field::NachnameFirma, text(*fn), *fn); // only a display name
        }
        if (n)
            put(Field::Vorname, given, *n);
    }

    void readPhones()
    {
        for (const Property* p : all("TEL")) {
            QString value = text(*p);
            if (p->parameter("VALUE").contains(u"uri", Qt::CaseInsensitive) &&
                value.startsWith(u"tel:", Qt::CaseInsensitive))
                value = value.sliced(4);
            if (value.isEmpty())
                continue;
            if (p->hasType(u"pager")) {
                note(QStringLiteral("Pager"), value, *p);
                continue;
            }
            const bool fax = p->hasType(u"fax");
            const bool cell = !fax && (p->hasType(u"cell") || p->hasType(u"iphone") || p->hasType(u"mobile"));
            const bool home = p->hasType(u"home");
            const bool business = p->hasType(u"work") && !home;
            const int field = business ? (fax    ? Field::GFax
                                          : cell ? Field::GMobil
                                                 : Field::GTelefon)
                                       : (fax    ? Field::PFax
                                          : cell ? Field::PMobil
                                                 : Field::PTelefon);
            if (put(field, value, *p))
                continue;
            if (business || home)
                note(Field::describe(field).caption, value, *p);
            else
                note(fax    ? QStringLiteral("Fax")
                     : cell ? QStringLiteral("Mobil")
                            : QStringLiteral("Telefon"),
                     value, *p);
        }
    }

    void readMailAddresses()
    {
        for (const Property* p : all("EMAIL")) {
            const QString value = text(*p);
            const bool home = p->hasType(u"home");
            const bool business = p->hasType(u"work") && !home;
            const int field = business ? Field::GeMail : Field::PeMail;
            if (put(field, value, *p))
                continue;
            note(business || home ? Field::describe(field).caption : QStringLiteral("E-Mail"), value, *p);
        }
    }

    void readAddresses()
    {
        const QList<const Property*> addresses = all("ADR");
        // The record has one address: the private one if there is one, else the first.
        const Property* chosen = addresses.isEmpty() ? nullptr : addresses.first();
        for (const Property* p : addresses) {
            if (p->hasType(u"home")) {
                chosen = p;
                break;
            }
        }
        for (const Property* p : addresses) {
            // PO box; extended address; street; locality; region; postal code; country
            const QStringList parts = components(*p);
            if (p == chosen) {
                put(Field::Strasse, parts.value(2), *p);
                put(Field::PLZ, parts.value(5), *p);
                put(Field::Wohnort, parts.value(3), *p);
                note(QStringLiteral("Postfach"), parts.value(0), *p);
                note(QStringLiteral("Adresszusatz"), parts.value(1), *p);
                note(QStringLiteral("Region"), parts.value(4), *p);
                if (!isDomestic(parts.value(6)))
                    note(QStringLiteral("Land"), parts.value(6), *p);
                continue;
            }
            QStringList lines = {parts.value(0), parts.value(1),
                                 parts.value(2), (parts.value(5) + u' ' + parts.value(3)).trimmed(),
                                 parts.value(4), isDomestic(parts.value(6)) ? QString() : parts.value(6)};
            lines.removeAll(QString());
            const bool home = p->hasType(u"home");
            const bool business = p->hasType(u"work") && !home;
            note(business ? QStringLiteral("Adresse (gesch.)")
                 : home   ? QStringLiteral("Adresse (privat)")
                          : QStringLiteral("Adresse"),
                 lines.join(QStringLiteral(", ")), *p);
        }
    }

    void readLinks()
    {
        // Our own cards name a file link, or a web address the URL could not give back exactly, here; the
        // URL written beside it is the same link and goes nowhere else.
        QString ownWebAddress;
        bool ownSkipped = false;
        for (const Property& p : m_properties) {
            if (p.name != VCardWriter::kLinkProperty)
                continue;
            const QString link = text(p);
            if (link.isEmpty())
                continue;
            m_fields[Field::Link] = link;
            m_taken.insert(&p);
            check(link, p);
            ownWebAddress = VCardWriter::webAddress(link);
            break;
        }
        for (const Property* p : all("URL")) {
            const QString url = urlText(*p);
            if (url.isEmpty())
                continue;
            if (!ownWebAddress.isEmpty() && !ownSkipped && url == ownWebAddress) {
                ownSkipped = true;
                m_taken.insert(p);
                continue;
            }
            if (!put(Field::Link, url, *p))
                note(QStringLiteral("Webseite"), url, *p);
        }
    }

    void date(int field, const QString& label, const Property& p)
    {
        const QString value = text(p);
        if (value.trimmed().isEmpty())
            return;
        const std::optional<QString> stored = dateText(value, p);
        if (!stored || !put(field, *stored, p))
            note(label, value, p);
    }

    void readOther(const Property& p)
    {
        if (p.name == "BDAY") {
            date(Field::Geburtstag, QStringLiteral("Geburtstag"), p);
        } else if (isAnniversary(p.name)) {
            date(Field::Jahrestag, QStringLiteral("Jahrestag"), p);
        } else if (p.name == "DEATHDATE" || p.name == "X-DEATHDATE") {
            date(Field::Todestag, QStringLiteral("Todestag"), p);
        } else if (p.name == "X-ABDATE") {
            // Apple's dates carry their meaning in the label of their group.
            if (m_groupLabels.value(p.group).contains(u"Anniversary", Qt::CaseInsensitive))
                date(Field::Jahrestag, QStringLiteral("Jahrestag"), p);
            else
                note(QStringLiteral("Datum"), text(p), p);
        } else if (p.name == "NOTE") {
            if (const QString value = text(p); !value.isEmpty()) {
                m_notes.append(value);
                check(value, p);
            }
        } else if (const auto label = noteLabels().constFind(p.name); label != noteLabels().cend()) {
            note(*label, text(p), p);
        } else if (!isIgnored(p.name) && !p.name.startsWith("X-") && !kMapped.contains(p.name)) {
            // A property of a later standard this reader does not know: kept under its own name.
            note(QString::fromLatin1(p.name), text(p), p);
        }
    }

    inline static const QSet<QByteArray> kMapped = {"N", "FN", "ORG", "TEL", "EMAIL", "ADR", "URL"};

    const QList<Property>& m_properties;
    bool m_v21 = false;
    QHash<QByteArray, QString> m_groupLabels;
    std::array<QString, AddressRecord::kFieldCount + 1> m_fields; // by field number; 0 unused
    QString m_formattedName;
    QStringList m_notes;                 // the card's own notes
    QStringList m_lines;                 // "Label: value" for what has no field
    QList<const Property*> m_lineOwners; // beside m_lines: the property each line came from
    QSet<const Property*> m_taken;       // the properties a field took a value of
    QStringList m_labels;                // in the order first noted
    QSet<QString> m_labelSet;
    QMap<QByteArray, QString> m_unstorable;
    QHash<QByteArray, QSet<char16_t>> m_unstorableSeen; // beside it, so a long list is not searched per character
    bool m_controlCharacters = false;
};

} // namespace

Import read(const QByteArray& bytes, QChar separator)
{
    Import result;
    const QList<VCardLine::Card> cards = splitCards(bytes);
    result.cards = cards.size();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const CardReader card(cards[i].properties);
        if (!cards[i].ended) {
            result.unended.append(QStringLiteral("Karte %1 (%2) endet ohne END:VCARD").arg(i + 1).arg(card.name()));
        }
        if (card.holdsControlCharacters()) {
            result.refused.append(
                QStringLiteral("Karte %1 (%2) enthält Steuerzeichen und ist kein Text; sie wird "
                               "nicht übernommen")
                    .arg(i + 1)
                    .arg(card.name().removeIf([](QChar c) { return c.category() == QChar::Other_Control; })));
            continue;
        }
        if (!card.unstorable().isEmpty()) {
            QStringList problems;
            for (auto it = card.unstorable().cbegin(); it != card.unstorable().cend(); ++it)
                problems.append(QString::fromLatin1(it.key()) + QStringLiteral(": \"") + it.value() + u'"');
            result.refused.append(QStringLiteral("Karte %1 (%2), ").arg(i + 1).arg(card.name()) +
                                  problems.join(QStringLiteral(", ")) +
                                  QStringLiteral(" kann nicht gespeichert werden"));
            continue;
        }
        if (card.isEmpty())
            continue;
        QList<int> requoted;
        result.records.append(card.record(separator, requoted));
        if (!requoted.isEmpty())
            result.requoted.append({card.name(), requoted});
        if (!card.labels().isEmpty())
            result.noted.append({card.name(), card.labels()});
    }
    return result;
}

Card readCard(const QByteArray& bytes, QChar separator)
{
    Card result;
    QList<VCardLine::Card> cards = splitCards(bytes);
    if (cards.isEmpty()) {
        result.refusal = QStringLiteral("keine vCard");
        return result;
    }
    result.properties = std::move(cards.first().properties);
    for (const Property& p : std::as_const(result.properties)) {
        if (p.name == "UID" && result.uid.isEmpty())
            result.uid = decodeValue(p).trimmed();
        else if (p.name == "VERSION")
            result.v4 = decodeValue(p).trimmed().startsWith(u'4');
    }
    const CardReader card(result.properties);
    if (card.holdsControlCharacters()) {
        result.refusal = QStringLiteral("enthält Steuerzeichen");
    } else if (!card.unstorable().isEmpty()) {
        QStringList problems;
        for (auto it = card.unstorable().cbegin(); it != card.unstorable().cend(); ++it)
            problems.append(QString::fromLatin1(it.key()) + QStringLiteral(": \"") + it.value() + u'"');
        result.refusal = problems.join(QStringLiteral(", ")) + QStringLiteral(" kann nicht gespeichert werden");
    }
    QList<int> requoted;
    const AddressRecord record = card.record(separator, requoted);
    if (result.refusal.isEmpty())
        result.record = record;
    card.kept(result, requoted.contains(Field::Sonstiges));
    return result;
}

} // namespace VCardReader
