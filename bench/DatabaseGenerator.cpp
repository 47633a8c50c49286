/*
 * Builds repeatable test data for the benchmarks: address records drawn from fixed lists of names,
 * streets, towns and notes, a semicolon-separated mail CSV, and one large vCard whose note is
 * quoted-printable. All randomness comes from a QRandomGenerator seeded by the caller, consumed
 * through pick, date and direct bounded calls, so the order of draws in records decides which
 * value each field gets. Adding or moving a draw changes every later record for the same seed.
 * ascii turns names into lowercase mail address parts.
 */
#include "DatabaseGenerator.h"

#include "records/FieldCatalog.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

namespace DatabaseGenerator {

namespace {

// Surnames with umlauts, ß and non-German letters, so sorting, search and mail address folding
// meet non-ASCII text.
const QStringList kLast = {
    "Müller",  "Schmidt", "Schneider", "Fischer",  "Weber", "Meyer",   "Wagner",   "Becker",  "Schulz",  "Hoffmann",
    "Schäfer", "Koch",    "Bauer",     "Richter",  "Klein", "Wolf",    "Schröder", "Neumann", "Schwarz", "Zimmermann",
    "Braun",   "Krüger",  "Hofmann",   "Hartmann", "Lange", "Schmitt", "Werner",   "Schmitz", "Krause",  "Meier",
    "Lehmann", "Köhler",  "Özdemir",   "Yilmaz",   "Jäger", "Groß",    "Böhm",     "Lübke",   "Fuchs",   "Vogel"};
const QStringList kFirst = {"Anna", "Jörg",       "Jürgen", "Günter",     "Lena",  "Sören", "Björn",
                            "Zoë",  "Maximilian", "Sophie", "Lukas",      "Marie", "Felix", "Emilia",
                            "Paul", "Hannah",     "Jonas",  "Mia",        "Leon",  "Lea",   "Käthe",
                            "Ömer", "Ayse",       "Renée",  "Hans-Peter", "Änne"};
const QStringList kStreets = {"Hauptstraße", "Schulstraße", "Gartenstraße", "Bahnhofstraße", "Dorfstraße",
                              "Bergstraße",  "Birkenweg",   "Lindenstraße", "Kirchstraße",   "Waldstraße",
                              "Am Anger",    "Mühlenweg",   "Rosenstraße",  "Goethestraße",  "Schillerplatz"};
const QStringList kTowns = {
    "Berlin",   "München",  "Köln",   "Frankfurt am Main", "Stuttgart", "Düsseldorf", "Leipzig",
    "Dortmund", "Essen",    "Bremen", "Dresden",           "Hannover",  "Nürnberg",   "Bad Tölz",
    "Görlitz",  "Lüneburg", "Ulm",    "Würzburg"};
// Two notes hold embedded double quotes and one is empty, so some records get quoted text and some
// an empty Sonstiges field.
const QStringList kNotes = {
    "Kollegin", "Nachbar",         "Onkel \"Hans\"",         "Verein", "Kunde seit 2010", "Schulfreund",
    "Zahnarzt", "Schwiegereltern", "Handwerker \"Meister\"", ""};

QString pick(QRandomGenerator& random, const QStringList& list)
{
    // bounded(n) yields 0 to n-1, so for the 40 surnames the index runs from 0 to 39.
    return list[int(random.bounded(quint32(list.size())))];
}

QString date(QRandomGenerator& random, int fromYear, int toYear)
{
    // Years run from fromYear to toYear inclusive: for 1930 and 2020, bounded(91) gives 0 to 90
    // added to 1930. Days stop at 28, so every month, February included, gives a valid QDate.
    const QDate day(fromYear + int(random.bounded(quint32(toYear - fromYear + 1))), 1 + int(random.bounded(12u)),
                    1 + int(random.bounded(28u)));
    // ISO form, for example 1975-03-09.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ascii(QString text)
{
    // Applied in list order; the space entry removes blanks. Letters outside the list, such as the
    // hyphen in "Hans-Peter", stay as they are.
    static const QList<std::pair<QString, QString>> replacements = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"},
                                                                    {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}, {"ı", "i"},
                                                                    {"ş", "s"},  {"ë", "e"},  {"é", "e"},  {" ", ""}};
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    // Lowering comes after the replacements, so "Änne" becomes "Aenne" and then "aenne", and "Zoë"
    // becomes "zoe".
    return text.toLower();
}

} // namespace

QList<AddressRecord> records(int count, quint32 seed)
{
    // A fresh generator per call, so the same seed and count always give the same list.
    QRandomGenerator random(seed);
    QList<AddressRecord> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        AddressRecord r;
        // The surname is drawn before the first name here; mailCsv draws them the other way round.
        const QString last = pick(random, kLast);
        const QString first = pick(random, kFirst);
        r.setField(Field::NachnameFirma, last);
        r.setField(Field::Vorname, first);
        // House numbers 1 to 120.
        r.setField(Field::Strasse, pick(random, kStreets) + u' ' + QString::number(1 + random.bounded(120u)));
        // 1000 plus 0 to 97999, zero-padded to five digits: a draw of 0 gives "01000".
        r.setField(Field::PLZ, QStringLiteral("%1").arg(1000 + random.bounded(98000u), 5, 10, QLatin1Char('0')));
        r.setField(Field::Wohnort, pick(random, kTowns));
        // An area code of 30 to 9029 after a leading zero, then a number of 0 to 9999998.
        r.setField(Field::PTelefon,
                   QStringLiteral("0%1 %2").arg(30 + random.bounded(9000u)).arg(random.bounded(9999999u)));
        // About half the records get a mobile number, whose prefix is "01" followed by 50 to 79.
        if (random.bounded(2u))
            r.setField(Field::PMobil,
                       QStringLiteral("01%1 %2").arg(50 + random.bounded(30u)).arg(random.bounded(9999999u)));
        r.setField(Field::PeMail,
                   ascii(first) + u'.' + ascii(last) + QString::number(i) + QStringLiteral("@example.org"));
        // About one record in four gets a business address.
        if (random.bounded(4u) == 0)
            r.setField(Field::GeMail, ascii(last) + QString::number(i) + QStringLiteral("@firma.example.com"));
        // 85 out of 100 draws give a birthday; the date draws happen only when a field is set, so
        // they shift the following records.
        if (random.bounded(100u) < 85)
            r.setField(Field::Geburtstag, date(random, 1930, 2020));
        r.setField(Field::Sonstiges, pick(random, kNotes));
        if (random.bounded(5u) == 0)
            r.setField(Field::Jahrestag, date(random, 1960, 2024));
        if (random.bounded(33u) == 0)
            r.setField(Field::Todestag, date(random, 1990, 2025));
        result.append(r);
    }
    return result;
}

QByteArray mailCsv(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    // Header row; every row ends in CRLF.
    QByteArray csv = "Vorname;Nachname;E-Mail-Adresse\r\n";
    for (int i = 0; i < count; ++i) {
        const QString first = pick(random, kFirst);
        const QString last = pick(random, kLast);
        csv += (first + u';' + last + u';' + ascii(first) + QString::number(i) + QStringLiteral("@mail.example.org"))
                   .toUtf8() +
               "\r\n";
    }
    return csv;
}

QByteArray quotedPrintableVCard(qsizetype size, qsizetype headerSize, bool unclosedQuote)
{
    QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lang;Lena;;;\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE";
    // Adds quoted parameters until headerSize is reached, overshooting by at most one parameter.
    for (int i = 0; card.size() < headerSize; ++i)
        card += ";X-PARAM-" + QByteArray::number(i) + "=\"Wert " + QByteArray::number(i) + "\"";
    // With unclosedQuote the colon that would start the value sits inside the still-open quote of
    // X-LABEL.
    card += unclosedQuote ? ";X-LABEL=\"offen:" : ":";
    // Each line ends in "=" before CRLF, a quoted-printable soft line break, so all lines form one
    // note value.
    const QByteArray line = "Gr=C3=BC=C3=9Fe aus M=C3=BCnchen und viel mehr Text in dieser einen Zeile=\r\n";
    // The card may pass size by less than one line.
    while (card.size() < size)
        card += line;
    // Plain text after the last soft break ends the note before the card closes.
    card += "Ende\r\nEND:VCARD\r\n";
    return card;
}

} // namespace DatabaseGenerator
