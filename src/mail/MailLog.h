#pragma once

#include <QDateTime>
#include <QStringList>

// "logdatei.txt": one line per send attempt, appended.
namespace MailLog {

// The body as one line: every line end becomes one blank, so the text ends in a blank.
QString bodyInOneLine(const QStringList& body);

enum class Result
{
    Sent,
    Failed,
    Cancelled
};

// "Mail-Versand OK - " (or "Mail-Versand Fehler - ", "Mail-Versand abgebrochen - ") + To + " - " + subject +
// " - " + body in one line.
QString resultText(Result result, const QString& to, const QString& subject, const QStringList& body);

// The date as yyyy-MM-dd, a blank, the time as HH:mm:ss, ": " and the result text.
QString line(const QDateTime& when, const QString& resultText);

// Appends line with CR LF in Windows-1252, creating the file first when there is none. A character
// that Windows-1252 cannot hold fails the append rather than being replaced.
bool append(const QString& path, const QString& line, QString* error = nullptr);

} // namespace MailLog
