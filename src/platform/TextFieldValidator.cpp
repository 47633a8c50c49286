/*
 * Refuses field input that the database file cannot hold. Line breaks and characters without a
 * Windows-1252 byte get the shared message. Record fields also refuse text that has a
 * RecordLineFormat obstacle for their separator, and the message kept for reason() names that
 * obstacle.
 */
#include "TextFieldValidator.h"

#include "Windows1252.h"
#include "records/RecordLineFormat.h"

QValidator::State TextFieldValidator::validate(QString& input, int&) const
{
    if (input.contains(u'\n') || input.contains(u'\r') || !Windows1252::canEncode(input)) {
        m_reason = rejectionMessage();
        return Invalid;
    }
    // A null separator means no record field, so only the character check applies.
    if (!m_separator.isNull()) {
        if (const auto obstacle = RecordLineFormat::obstacle(input, m_separator);
            obstacle != RecordLineFormat::Obstacle::None) {
            m_reason = QStringLiteral("Ein Text mit %1 kann in der Datenbank-Datei nicht gespeichert werden und wurde "
                                      "nicht übernommen.")
                           .arg(RecordLineFormat::describe(obstacle, m_separator));
            return Invalid;
        }
    }
    return Acceptable;
}

QString TextFieldValidator::rejectionMessage()
{
    return QStringLiteral("Dieses Zeichen kann in der Datenbank-Datei nicht gespeichert werden und wurde nicht "
                          "übernommen.");
}
