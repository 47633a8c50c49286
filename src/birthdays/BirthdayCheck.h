#pragma once

#include "records/AddressRecord.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCollator;
struct Settings;

// The birthday check: every birthday, anniversary and date of death of the list that recurs today,
// within the days ahead or within the days back, as German sentences sorted by day distance.
namespace BirthdayCheck {

struct Options
{
    QString birthdayCaption = QStringLiteral("Geburtstag");   // column caption of field 14
    QString anniversaryCaption = QStringLiteral("Jahrestag"); // field 18
    QString deathCaption = QStringLiteral("Todestag");        // field 20
    int daysBefore = 10;
    int daysAfter = 4;
    QDate today;

    // The captions of the three date columns and the limits as the settings hold them now.
    static Options from(const Settings& settings, QDate today);
};

enum class Colour
{
    Today,
    Past,
    Ahead
}; // red, green, blue

// One row of the result table.
struct Entry
{
    QString display;        // "Anzeige"
    QString firstName;      // "Vorname"
    int days = 0;           // "Tage": n ahead, 0 today, -p past
    std::optional<int> age; // "Alter"; none for a date without a year (1604)
    QString email;          // "E-Mail": private and business, comma-separated
    QString dayMonth;       // "Geburtstag": "DD.MM"
    QString lastName;       // "Nachname"

    Colour colour() const;
    QString daysCell() const { return QString::number(days); }
    // Empty without a year, so "[Alter]" in a birthday mail is replaced by nothing too.
    QString ageCell() const { return age ? QString::number(*age) : QString(); }
    // The seven cells in column order.
    QStringList cells() const { return {display, firstName, daysCell(), ageCell(), email, dayMonth, lastName}; }
    bool operator==(const Entry&) const = default;
};

// The person as the sentences name them: first name and last name, or the one that is set.
QString personName(const AddressRecord& record);

// The header texts of the seven columns.
QStringList headers();

// Three passes (birthdays, anniversaries, dates of death) over records in list order, then the stable
// sort by days. A date that does not parse is skipped silently.
//
// With names, the records are in the file's order instead, and names is the collator the list sorts
// them with: each pass's few entries are then put in the order the list would give them, so the result
// is the same without sorting every record first.
QList<Entry> run(const QList<AddressRecord>& records, const Options& options, const QCollator* names = nullptr);

// Every field run() and matches() read: the names, the mail addresses, the three dates and their switches.
inline constexpr DatabaseFile::FieldMask kFieldsRead =
    DatabaseFile::fieldMask({Field::NachnameFirma, Field::Vorname, Field::PeMail, Field::GeMail, Field::Geburtstag,
                             Field::GeburtstagDeaktiviert, Field::Jahrestag, Field::JahrestagDeaktiviert,
                             Field::Todestag, Field::TodestagDeaktiviert});

// What run() needs of a database file, for a reader that decodes no more: the fields above, of the rows
// whose dates may recur within the options' days. The others could give no entry.
DatabaseFile::Selection recordsToRead(const Options& options);

// The header row and one row of cells per entry: the result table as the debug dump writes it.
QList<QStringList> table(const QList<Entry>& entries);

// Whether record is the person of entry: same last and first name (exactly) and the same e-mail
// addresses. Used to go from an entry back to its record.
bool matches(const Entry& entry, const AddressRecord& record);

} // namespace BirthdayCheck
