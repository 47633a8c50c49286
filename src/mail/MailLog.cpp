/*
 * Builds the text of a mail log line and appends it to the log file, encoding first so that
 * nothing is written when a character cannot be held.
 */
#include "MailLog.h"

#include "platform/TextFile.h"

#include <QFile>

namespace MailLog {

QString bodyInOneLine(const QStringList& body)
{
    QString text;
    for (const QString& line : body)
        text += line + QStringLiteral("\r\n");
    // For the lines a and b, the text a\r\nb\r\n becomes a\r b\r and then, once the carriage
    // returns go, a b with a trailing blank.
    text.replace(u'\n', u' ');
    text.remove(u'\r');
    return text;
}

QString resultText(Result result, const QString& to, const QString& subject, const QStringList& body)
{
    const QString start = result == Result::Sent     ? QStringLiteral("Mail-Versand OK - ")
                          : result == Result::Failed ? QStringLiteral("Mail-Versand Fehler - ")
                                                     : QStringLiteral("Mail-Versand abgebrochen - ");
    return start + to + QStringLiteral(" - ") + subject + QStringLiteral(" - ") + bodyInOneLine(body);
}

QString line(const QDateTime& when, const QString& resultText)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(": ") + resultText;
}

bool append(const QString& path, const QString& line, QString* error)
{
    QByteArray bytes;
    const QString unencodable = TextFile::encodeLines({line}, bytes);
    if (!unencodable.isEmpty()) {
        if (error)
            *error = QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: %1").arg(unencodable);
        return false;
    }
    QFile file(path);
    // Append mode writes at the end of an existing file; a short write or a failed flush counts as
    // failure and reports the file's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace MailLog
