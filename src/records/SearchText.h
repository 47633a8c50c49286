#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

class AddressRecord;

// The form in which the search compares texts: case-folded Windows-1252 bytes. Every character the
// database can hold has a byte there, so a record becomes one compact byte string that a search scans
// in one pass.
namespace SearchText {

// All fields folded, a NUL byte after each (a typed search word never holds one, so no match runs
// across two fields).
QByteArray of(const AddressRecord& record);
// The same written to out, which has room for size(record) bytes: a caller can keep the text where it likes.
qsizetype size(const AddressRecord& record);
void write(const AddressRecord& record, char* out);
// The same from a line's Windows-1252 fields (at most 30) and the bytes beyond them, before any is
// decoded: the bytes fold as they are.
qsizetype size(std::span<const QByteArrayView> fields, QByteArrayView beyond);
void write(std::span<const QByteArrayView> fields, QByteArrayView beyond, char* out);

// A search word folded the same way; nullopt when it holds a character no record can hold.
std::optional<QByteArray> word(const QString& text);

// Whether word occurs in text: QByteArrayView::contains, sixteen places at a time where the processor
// allows, since a search runs it over every record for every word.
bool contains(QByteArrayView text, QByteArrayView word);

} // namespace SearchText
