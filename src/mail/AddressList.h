#pragma once

#include <QList>
#include <QString>

struct MailAddress
{
    QString name;
    QString address;
    bool operator==(const MailAddress&) const = default;
};

// Recipient lists as typed into one field: entries separated by commas, each a bare address,
// "Name <address>" or "address (Name)".
namespace AddressList {

// A comma inside one pair of double quotes does not separate; a semicolon never does. Empty entries
// are skipped; quotes around a name are removed.
QList<MailAddress> parse(const QString& text);

} // namespace AddressList
