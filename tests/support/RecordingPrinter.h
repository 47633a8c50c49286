/*
 * Stands in for the printer: print either keeps the lines and title as a Job or, with succeed
 * false, fails with a fixed message.
 */
#pragma once

#include "platform/Printer.h"

#include <QList>

// Keeps every print job instead of printing it.
class RecordingPrinter final : public Printer
{
public:
    struct Job
    {
        QStringList lines;
        QString title;
    };

    bool print(const QStringList& lines, const QString& jobTitle, QString* error) override
    {
        if (!succeed) {
            // The caller may pass no error pointer; then only false comes back.
            if (error)
                *error = QStringLiteral("Es ist kein Drucker eingerichtet.");
            return false;
        }
        jobs.append({lines, jobTitle});
        return true;
    }

    QList<Job> jobs;
    bool succeed = true; // false: no printer
};
