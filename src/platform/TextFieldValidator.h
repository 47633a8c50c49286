#pragma once

#include <QValidator>

// Refuses what the database file cannot hold: a line break, or a character without a Windows-1252 byte.
// The edit's inputRejected() signal tells the user why nothing happened.
class TextFieldValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    static QString rejectionMessage();
};
