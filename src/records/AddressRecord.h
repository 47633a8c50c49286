#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <span>
#include <utility>

// One person or company: 30 text fields numbered 1 to 30. A row read from a file with more fields
// keeps the extra ones, as the file's own bytes, so the next save writes them back.
//
// A record is one pointer to one block that holds everything: which fields are set, where each ends, the
// characters, the fields beyond 30 and, once a search asked for it, the folded search text. Copies share
// the block; a change makes a new one. An address book of millions of short rows thus costs one small
// allocation a row instead of a string a field.
class AddressRecord
{
public:
    static constexpr int kFieldCount = 30;

    AddressRecord() = default;
    // Fields 1 to 30 (missing ones are empty; more than 30 are not taken), and what a line of the file
    // held beyond field 30 (see fieldsBeyond()).
    explicit AddressRecord(const QStringList& fields, QByteArrayView beyond = {});
    // The same from views, for example into the line being read.
    explicit AddressRecord(std::span<const QStringView> fields, QByteArrayView beyond = {});
    // The same from a file's Windows-1252 bytes, decoded straight into the record; with the search text
    // (see searchText()) made from the bytes on the way, for a list that will be searched.
    enum class WithSearchText
    {
        No,
        Yes
    };
    static AddressRecord fromWindows1252(std::span<const QByteArrayView> fields, QByteArrayView beyond = {},
                                         WithSearchText search = WithSearchText::No);

    AddressRecord(const AddressRecord& other) noexcept;
    AddressRecord(AddressRecord&& other) noexcept : d(std::exchange(other.d, nullptr)) {}
    AddressRecord& operator=(const AddressRecord& other) noexcept;
    AddressRecord& operator=(AddressRecord&& other) noexcept
    {
        std::swap(d, other.d);
        return *this;
    }
    ~AddressRecord();

    // Field numbers start at 1; a number beyond the stored fields reads as empty.
    QString field(int number) const;
    // The same without a copy, valid until the record changes or goes; numbers 1 to 30 only.
    QStringView fieldView(int number) const;
    // Fields 1 to 30; a number beyond is ignored (those fields are only carried from file to file).
    void setField(int number, const QString& value);

    // 30, or more when the record's line had more fields.
    qsizetype storedFieldCount() const;
    // Fields 1 to 30.
    QStringList fields() const;

    // The fields beyond 30 as the file held them, Windows-1252, from the separator after field 30 to the
    // line end, so they name their own separator; empty for a line of 30 fields or fewer. A line of
    // millions of empty fields costs one byte a field this way instead of a string each.
    QByteArrayView fieldsBeyond() const;

    // The private and the business e-mail address, a comma between them when both exist (no blank):
    // the recipients of a mail to this person.
    QString mailAddresses() const;

    // The fields as the search compares them (see SearchText), made at the first call and kept in the
    // record's block until a field changes.
    QByteArrayView searchText() const;

    bool operator==(const AddressRecord& other) const;

    // Where the record's content lies (null for an empty one), for a loop that asks for it in advance.
    const void* storage() const { return d; }
    // Asks the processor for the start of the record's content (a few hundred bytes, which holds most
    // records whole), for a loop over a list in an order other than the one the records were made in.
    void prefetch() const
    {
        if (const auto* start = static_cast<const char*>(storage())) {
            __builtin_prefetch(start);
            __builtin_prefetch(start + 64);
            __builtin_prefetch(start + 128);
            __builtin_prefetch(start + 192);
        }
    }

    // Every field at once, field n at index n - 1: one walk instead of thirty look-ups.
    std::array<QStringView, kFieldCount> fieldViews() const;

private:
    struct Block;
    explicit AddressRecord(Block* block) : d(block) {}
    template <typename View>
    static Block* build(std::span<const View> fields, QByteArrayView beyond, qsizetype searchSize);

    // Null for a record without any field. Mutable: a search text, once made, replaces the block by one
    // that holds it.
    mutable Block* d = nullptr;
};

// Moved as bytes: a list of millions of records grows in place instead of holding its old and new array.
Q_DECLARE_TYPEINFO(AddressRecord, Q_RELOCATABLE_TYPE);
