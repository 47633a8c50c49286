#include "AddressRecord.h"

#include "RecordLineFormat.h"
#include "SearchText.h"
#include "platform/Windows1252.h"

namespace {

void dropTrailingEmpty(QStringList& fields)
{
    while (!fields.isEmpty() && fields.constLast().isEmpty())
        fields.removeLast();
}

} // namespace

AddressRecord::AddressRecord(QStringList fields, QByteArray beyond)
    : m_fields(std::move(fields)), m_beyond(std::move(beyond))
{
    Q_ASSERT(m_fields.size() <= kFieldCount);
    if (m_fields.size() > kFieldCount)
        m_fields.resize(kFieldCount);
    dropTrailingEmpty(m_fields);
}

QString AddressRecord::field(int number) const
{
    if (number <= kFieldCount)
        return fieldRef(number);
    // Read from the kept bytes on demand: nothing but tests and tools asks for these.
    if (m_beyond.isEmpty())
        return {};
    RecordLineFormat::FieldCursor cursor(QByteArrayView(m_beyond).sliced(1), m_beyond.front());
    QByteArrayView value;
    for (int n = kFieldCount + 1; cursor.next(value); ++n) {
        if (n == number)
            return Windows1252::decode(value);
    }
    return {};
}

const QString& AddressRecord::fieldRef(int number) const
{
    static const QString empty;
    return number >= 1 && number <= m_fields.size() ? m_fields[number - 1] : empty;
}

void AddressRecord::setField(int number, const QString& value)
{
    if (number < 1 || number > kFieldCount)
        return;
    if (number > m_fields.size()) {
        if (value.isEmpty())
            return;
        m_fields.resize(number);
    }
    m_fields[number - 1] = value;
    dropTrailingEmpty(m_fields);
    m_searchText.clear();
}

qsizetype AddressRecord::storedFieldCount() const
{
    if (m_beyond.isEmpty())
        return kFieldCount;
    RecordLineFormat::FieldCursor cursor(QByteArrayView(m_beyond).sliced(1), m_beyond.front());
    qsizetype count = kFieldCount;
    for (QByteArrayView value; cursor.next(value);)
        ++count;
    return count;
}

QStringList AddressRecord::fields() const
{
    QStringList all = m_fields;
    all.resize(kFieldCount);
    return all;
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
