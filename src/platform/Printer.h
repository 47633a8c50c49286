#pragma once

#include <QString>
#include <QStringList>

// The default printer, printing plain lines as one job.
class Printer
{
public:
    virtual ~Printer() = default;
    // False, with the reason in error, when there is no printer or the job fails.
    virtual bool print(const QStringList& lines, const QString& jobTitle, QString* error) = 0;
};
