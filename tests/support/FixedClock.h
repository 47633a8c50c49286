/*
 * A Clock fixed on one day, changed only by setToday; now() is always noon of that day.
 */
#pragma once

#include "platform/Clock.h"

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate day = QDate(2026, 12, 13)) : m_day(day) {}
    void setToday(QDate day) { m_day = day; }
    QDate today() const override { return m_day; }
    QDateTime now() const override { return QDateTime(m_day, QTime(12, 0)); }

private:
    QDate m_day;
};
