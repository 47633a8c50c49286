#include "TextFieldValidator.h"

#include "Windows1252.h"

QValidator::State TextFieldValidator::validate(QString& input, int&) const
{
    if (input.contains(u'\n') || input.contains(u'\r') || !Windows1252::canEncode(input))
        return Invalid;
    return Acceptable;
}

QString TextFieldValidator::rejectionMessage()
{
    return QStringLiteral("Dieses Zeichen kann in der Datenbank-Datei nicht gespeichert werden und wurde nicht "
                          "übernommen.");
}
