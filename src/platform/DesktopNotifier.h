#pragma once

#include <QString>

// The desktop's notification service: a short message in the corner of the screen.
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;

    // Posts one notification with a plain-text body. False with the reason in error when no
    // notification service took it.
    virtual bool notify(const QString& summary, const QString& body, QString* error) = 0;
};
