#include "AgeDisplay.h"

#include "DateArithmetic.h"
#include "records/DateText.h"

AgeDisplay AgeDisplay::compute(QDate birthday, QDate dateOfDeath, QDate today)
{
    if (birthday == DateText::noDate())
        return {};
    const bool dead = dateOfDeath != DateText::noDate();
    const auto text = [dead](int value) { return dead ? QStringLiteral("(%1)").arg(value) : QString::number(value); };
    // Without a year only the day distances mean anything; an age counted from 1604 would be nonsense.
    const bool yearKnown = !DateText::yearUnknown(birthday);
    return {
        yearKnown ? text(DateArithmetic::ageInYears(birthday, today)) : QString(),
        yearKnown ? text(DateArithmetic::daysLived(birthday, today)) : QString(),
        text(DateArithmetic::daysUntilNext(birthday, today)),
        text(DateArithmetic::daysSinceLast(birthday, today)),
    };
}
