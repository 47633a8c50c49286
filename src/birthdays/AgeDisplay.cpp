#include "AgeDisplay.h"

#include "DateArithmetic.h"
#include "records/DateText.h"

AgeDisplay AgeDisplay::compute(QDate birthday, QDate dateOfDeath, QDate today)
{
    if (birthday == DateText::noDate())
        return {};
    const bool dead = dateOfDeath != DateText::noDate();
    const auto text = [dead](int value) { return dead ? QStringLiteral("(%1)").arg(value) : QString::number(value); };
    return {
        text(DateArithmetic::ageInYears(birthday, today)),
        text(DateArithmetic::daysLived(birthday, today)),
        text(DateArithmetic::daysUntilNext(birthday, today)),
        text(DateArithmetic::daysSinceLast(birthday, today)),
    };
}
