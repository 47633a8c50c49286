#include "BirthdayCheck.h"

#include "DateArithmetic.h"
#include "config/Settings.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace BirthdayCheck {

namespace {

constexpr int kDateFields[] = {Field::Geburtstag, Field::Jahrestag, Field::Todestag};

enum class Pass
{
    Birthday,
    Anniversary,
    Death
};

enum class When
{
    Ahead,
    Today,
    Past
};

// The birthday sentence of a date without a year: the same days, but "hat ... Geburtstag" instead of an
// age ("hätte" for the deceased, as "wäre" stands for "wird" and "wurde").
QString yearlessBirthday(When when, int distance, bool dead)
{
    const QString now = dead ? QStringLiteral("hätte") : QStringLiteral("hat");
    const QString then = dead ? QStringLiteral("hätte") : QStringLiteral("hatte");
    switch (when) {
    case When::Ahead:
        return distance == 1 ? u' ' + now + QStringLiteral(" morgen Geburtstag (")
                             : u' ' + now + QStringLiteral(" in %1 Tagen Geburtstag (").arg(distance);
    case When::Today:
        return u' ' + now + QStringLiteral(" heute Geburtstag (");
    case When::Past:
        return distance == 1 ? u' ' + then + QStringLiteral(" gestern Geburtstag (")
                             : u' ' + then + QStringLiteral(" vor %1 Tagen Geburtstag (").arg(distance);
    }
    return {};
}

// age is none for a date without a year.
QString sentence(Pass pass, When when, int distance, const QString& caption, const QString& name,
                 std::optional<int> age, const QString& dayMonth, bool dead)
{
    QString middle;
    if (pass == Pass::Birthday && !age)
        return caption + QStringLiteral(": ") + name + yearlessBirthday(when, distance, dead) + dayMonth + u')';
    if (pass == Pass::Birthday) {
        switch (when) {
        case When::Ahead:
            middle =
                distance == 1 ? QStringLiteral(" wird morgen ") : QStringLiteral(" wird in %1 Tagen ").arg(distance);
            break;
        case When::Today:
            middle = QStringLiteral(" wird heute ");
            break;
        case When::Past:
            middle = distance == 1 ? QStringLiteral(" wurde gestern ")
                                   : QStringLiteral(" wurde vor %1 Tagen ").arg(distance);
            break;
        }
        return caption + QStringLiteral(": ") + name + middle + QString::number(*age) + QStringLiteral(" Jahre alt (") +
               dayMonth + u')';
    }
    // Anniversaries and dates of death name no years, with or without a known year.
    switch (when) {
    case When::Ahead:
        middle = distance == 1 ? QStringLiteral(" - morgen (") : QStringLiteral(" - in %1 Tagen (").arg(distance);
        break;
    case When::Today:
        middle = QStringLiteral(" - heute (");
        break;
    case When::Past:
        middle = distance == 1 ? QStringLiteral(" - gestern (") : QStringLiteral(" - vor %1 Tagen (").arg(distance);
        break;
    }
    return caption + QStringLiteral(": ") + name + middle + dayMonth + u')';
}

Entry makeEntry(const AddressRecord& r, Pass pass, When when, int distance, int age, QStringView dateText,
                const QString& caption)
{
    Entry e;
    // Day and month straight from the text, as stored, for all three kinds of date.
    e.dayMonth = dateText.mid(8, 2).toString() + u'.' + dateText.mid(5, 2).toString();
    const bool yearKnown = !DateText::yearUnknown(dateText);
    if (yearKnown)
        e.age = age;
    const bool dead = !DateText::isEmpty(r.field(Field::Todestag));
    const QString name = personName(r);
    if (!name.isEmpty())
        e.display = sentence(pass, when, distance, caption, name, e.age, e.dayMonth, dead);
    e.firstName = r.field(Field::Vorname);
    e.lastName = r.field(Field::NachnameFirma);
    e.days = when == When::Ahead ? distance : when == When::Today ? 0 : -distance;
    e.email = r.mailAddresses();

    if (dead) {
        if (pass == Pass::Birthday) {
            // The sentence without a year is already in the deceased's words.
            if (yearKnown) {
                static const QRegularExpression wird(QStringLiteral("wird"), QRegularExpression::CaseInsensitiveOption);
                static const QRegularExpression wurde(QStringLiteral("wurde"),
                                                      QRegularExpression::CaseInsensitiveOption);
                e.display.replace(wird, QStringLiteral("wäre"));
                e.display.replace(wurde, QStringLiteral("wäre"));
            }
            e.display += QStringLiteral("  (verstorben)");
        } else if (pass == Pass::Anniversary) {
            e.display += QStringLiteral("  (verstorben)");
        }
    }
    return e;
}

// One date of one record: the entries it gives in its pass.
void checkDate(const AddressRecord& r, Pass pass, int dateField, int flagField, const QString& caption,
               const Options& options, QList<Entry>& entries)
{
    const QStringView text = r.fieldView(dateField);
    if (DateText::isEmpty(text) || Field::isFlagSet(r.fieldView(flagField)))
        return;
    const auto date = DateText::parse(text);
    if (!date)
        return;
    const int n = DateArithmetic::daysUntilNext(*date, options.today);
    const int p = DateArithmetic::daysSinceLast(*date, options.today);
    const int a = DateArithmetic::ageInYears(*date, options.today);
    if (n > 0 && n <= options.daysBefore)
        entries.append(makeEntry(r, pass, When::Ahead, n, a + 1, text, caption));
    if (n == 0)
        entries.append(makeEntry(r, pass, When::Today, 0, a, text, caption));
    if (p > 0 && p <= options.daysAfter)
        entries.append(makeEntry(r, pass, When::Past, p, a, text, caption));
}

} // namespace

Options Options::from(const Settings& settings, QDate today)
{
    const QStringList captions = settings.columnCaptions();
    Options o;
    o.birthdayCaption = captions.value(Field::Geburtstag - 1);
    o.anniversaryCaption = captions.value(Field::Jahrestag - 1);
    o.deathCaption = captions.value(Field::Todestag - 1);
    o.daysBefore = settings.daysBefore;
    o.daysAfter = settings.daysAfter;
    o.today = today;
    return o;
}

Colour Entry::colour() const
{
    if (days == 0)
        return Colour::Today;
    return days < 0 ? Colour::Past : Colour::Ahead;
}

QString personName(const AddressRecord& r)
{
    const QString first = r.field(Field::Vorname);
    const QString last = r.field(Field::NachnameFirma);
    if (!first.isEmpty() && !last.isEmpty())
        return first + u' ' + last;
    return first.isEmpty() ? last : first;
}

QStringList headers()
{
    return {QStringLiteral("Anzeige"), QStringLiteral("Vorname"),    QStringLiteral("Tage"),    QStringLiteral("Alter"),
            QStringLiteral("E-Mail"),  QStringLiteral("Geburtstag"), QStringLiteral("Nachname")};
}

QList<Entry> run(const QList<AddressRecord>& records, const Options& options, const QCollator* names)
{
    // The three passes in one walk over the list (a big list is read from memory once, not three
    // times); their entries are joined in pass order, as three walks would give them.
    QList<Entry> entries;
    QList<Entry> anniversaries;
    QList<Entry> deaths;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // A big list lives all over the heap; asking for the records' memory early hides the wait: first
        // where a record further on starts, then, once that has come, where its birthday lies.
        if (i + 16 < records.size())
            __builtin_prefetch(records[i + 16].storage());
        if (i + 4 < records.size())
            __builtin_prefetch(records[i + 4].fieldView(Field::Geburtstag).data());
        const AddressRecord& r = records[i];
        checkDate(r, Pass::Birthday, Field::Geburtstag, Field::GeburtstagDeaktiviert, options.birthdayCaption, options,
                  entries);
        checkDate(r, Pass::Anniversary, Field::Jahrestag, Field::JahrestagDeaktiviert, options.anniversaryCaption,
                  options, anniversaries);
        checkDate(r, Pass::Death, Field::Todestag, Field::TodestagDeaktiviert, options.deathCaption, options, deaths);
    }
    if (names) {
        // Stable, so equal names keep the file's order, as they do in the sorted list.
        const auto byName = [names](const Entry& a, const Entry& b) {
            return names->compare(a.lastName, b.lastName) < 0;
        };
        for (QList<Entry>* pass : {&entries, &anniversaries, &deaths})
            std::stable_sort(pass->begin(), pass->end(), byName);
    }
    entries += anniversaries;
    entries += deaths;
    // Stable, so entries of the same day keep the pass and list order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.days < b.days; });
    return entries;
}

namespace {

// The days of the year (month, day) that lie within reach of today: a date on any other day cannot be
// due. Generous by two days on either side, and 29 February always counts, since in other years it
// stands for 28 February or 1 March.
class DaysInReach
{
public:
    explicit DaysInReach(const Options& options)
    {
        m_days[2][29] = true;
        const int back = std::max(options.daysAfter, 0) + 2;
        const int ahead = std::max(options.daysBefore, 0) + 2;
        if (back + ahead > 366) {
            for (auto& month : m_days)
                month.fill(true);
            return;
        }
        for (int offset = -back; offset <= ahead; ++offset) {
            const QDate day = options.today.addDays(offset);
            m_days[std::size_t(day.month())][std::size_t(day.day())] = true;
        }
    }

    // False only for a date field whose text run() would read as no date or as a day out of reach; any
    // text this does not recognise is left to run().
    bool mayBeDue(QByteArrayView text) const
    {
        if (text.isEmpty() || text == "1900-01-01")
            return false;
        if (text.size() < 10 || !digit(text[5]) || !digit(text[6]) || !digit(text[8]) || !digit(text[9]))
            return true;
        const int month = (text[5] - '0') * 10 + (text[6] - '0');
        const int day = (text[8] - '0') * 10 + (text[9] - '0');
        return month > 12 || day > 31 || m_days[std::size_t(month)][std::size_t(day)];
    }

private:
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    std::array<std::array<bool, 32>, 13> m_days{};
};

} // namespace

DatabaseFile::Selection recordsToRead(const Options& options)
{
    return {kFieldsRead, [reach = DaysInReach(options)](std::span<const QByteArrayView> fields) {
                return std::any_of(std::begin(kDateFields), std::end(kDateFields), [&](int field) {
                    return std::size_t(field) <= fields.size() && reach.mayBeDue(fields[std::size_t(field - 1)]);
                });
            }};
}

QList<QStringList> table(const QList<Entry>& entries)
{
    QList<QStringList> rows = {headers()};
    for (const Entry& e : entries)
        rows.append(e.cells());
    return rows;
}

bool matches(const Entry& entry, const AddressRecord& record)
{
    return record.field(Field::NachnameFirma) == entry.lastName && record.field(Field::Vorname) == entry.firstName &&
           record.mailAddresses() == entry.email;
}

} // namespace BirthdayCheck
