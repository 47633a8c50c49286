#include "AddressRecord.h"

void AddressRecord::setField(int number, const QString& value)
{
    if (number < 1)
        return;
    if (number > m_fields.size())
        m_fields.resize(number);
    m_fields[number - 1] = value;
}

void AddressRecord::padToFullWidth()
{
    if (m_fields.size() < kFieldCount)
        m_fields.resize(kFieldCount);
}

QString AddressRecord::mailAddresses() const
{
    const QString privateMail = field(9);
    const QString businessMail = field(13);
    return !privateMail.isEmpty() && !businessMail.isEmpty() ? privateMail + u',' + businessMail
                                                             : privateMail + businessMail;
}
