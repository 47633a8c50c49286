#include "AddressRecord.h"

#include "SearchText.h"

void AddressRecord::setField(int number, const QString& value)
{
    if (number < 1)
        return;
    if (number > m_fields.size())
        m_fields.resize(number);
    m_fields[number - 1] = value;
    m_searchText.clear();
}

void AddressRecord::padToFullWidth()
{
    if (m_fields.size() < kFieldCount)
        m_fields.resize(kFieldCount);
    m_searchText.clear();
}

QString AddressRecord::mailAddresses() const
{
    const QString privateMail = field(9);
    const QString businessMail = field(13);
    return !privateMail.isEmpty() && !businessMail.isEmpty() ? privateMail + u',' + businessMail
                                                             : privateMail + businessMail;
}

const QByteArray& AddressRecord::searchText() const
{
    if (m_searchText.isEmpty())
        m_searchText = SearchText::of(*this);
    return m_searchText;
}

const QString& AddressRecord::fieldRef(int number) const
{
    static const QString empty;
    return number >= 1 && number <= m_fields.size() ? m_fields[number - 1] : empty;
}
