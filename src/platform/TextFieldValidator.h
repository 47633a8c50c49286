#pragma once

#include <QValidator>

// Refuses what the database file cannot hold: a line break, or a character without a Windows-1252 byte.
// The edit's inputRejected() signal tells the user why nothing happened.
class TextFieldValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // For a field of a record: also refuses what the database line with this separator cannot give back.
    TextFieldValidator(QChar separator, QObject* parent) : QValidator(parent), m_separator(separator) {}

    void setSeparator(QChar separator) { m_separator = separator; }
    State validate(QString& input, int& pos) const override;

    // The refusal of a character, which every text field shares.
    static QString rejectionMessage();
    // Why the last input was refused, for the status line.
    QString reason() const { return m_reason; }

private:
    QChar m_separator; // null: no record field
    mutable QString m_reason;
};
