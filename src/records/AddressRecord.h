#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One person or company: 30 text fields numbered 1 to 30. A row read from a file with more fields
// keeps the extra ones so the next save writes them back.
class AddressRecord
{
public:
    static constexpr int kFieldCount = 30;

    AddressRecord() { m_fields.resize(kFieldCount); }
    explicit AddressRecord(QStringList fields) : m_fields(std::move(fields)) {}

    // Field numbers start at 1; a number beyond the stored fields reads as empty.
    QString field(int number) const
    {
        return number >= 1 && number <= m_fields.size() ? m_fields[number - 1] : QString();
    }
    // The same without a copy, for loops over many records.
    const QString& fieldRef(int number) const;
    void setField(int number, const QString& value);

    qsizetype storedFieldCount() const { return m_fields.size(); }
    const QStringList& fields() const { return m_fields; }

    // Pads to 30 fields; longer rows stay as they are.
    void padToFullWidth();

    // The private and the business e-mail address, a comma between them when both exist (no blank):
    // the recipients of a mail to this person.
    QString mailAddresses() const;

    // The fields as the search compares them (see SearchText), made once and kept until a field changes.
    const QByteArray& searchText() const;

    bool operator==(const AddressRecord& other) const { return m_fields == other.m_fields; }

private:
    QStringList m_fields;
    mutable QByteArray m_searchText; // empty: not made yet (a made one is never empty)
};
