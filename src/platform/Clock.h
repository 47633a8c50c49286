#pragma once

#include <QDate>
#include <QDateTime>

// Today's date and the current time. Everything that depends on "today" asks a Clock, so tests can
// fix the day (29 February, New Year's Eve) instead of waiting for it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
