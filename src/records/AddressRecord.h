#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One person or company: 30 text fields numbered 1 to 30. A row read from a file with more fields
// keeps the extra ones, as the file's own bytes, so the next save writes them back.
class AddressRecord
{
public:
    static constexpr int kFieldCount = 30;

    AddressRecord() = default;
    // Fields 1 to 30 (missing ones are empty), and what a line of the file held beyond field 30 (see
    // fieldsBeyond()).
    explicit AddressRecord(QStringList fields, QByteArray beyond = {});

    // Field numbers start at 1; a number beyond the stored fields reads as empty.
    QString field(int number) const;
    // The same without a copy, for loops over many records; numbers 1 to 30 only.
    const QString& fieldRef(int number) const;
    // Fields 1 to 30; a number beyond is ignored (those fields are only carried from file to file).
    void setField(int number, const QString& value);

    // 30, or more when the record's line had more fields.
    qsizetype storedFieldCount() const;
    // Fields 1 to 30.
    QStringList fields() const;

    // The fields beyond 30 as the file held them, Windows-1252, from the separator after field 30 to the
    // line end, so they name their own separator; empty for a line of 30 fields or fewer. A line of
    // millions of empty fields costs one byte a field this way instead of a string each.
    const QByteArray& fieldsBeyond() const { return m_beyond; }

    // The private and the business e-mail address, a comma between them when both exist (no blank):
    // the recipients of a mail to this person.
    QString mailAddresses() const;

    // The fields as the search compares them (see SearchText), made once and kept until a field changes.
    const QByteArray& searchText() const;

    bool operator==(const AddressRecord& other) const
    {
        return m_fields == other.m_fields && m_beyond == other.m_beyond;
    }

private:
    // Fields 1 to n, n at most 30, the last one never empty: a record of a few fields costs a few strings.
    QStringList m_fields;
    QByteArray m_beyond;
    mutable QByteArray m_searchText; // empty: not made yet (a made one is never empty)
};

// Moved as bytes: a list of millions of records grows in place instead of holding its old and new array.
Q_DECLARE_TYPEINFO(AddressRecord, Q_RELOCATABLE_TYPE);
