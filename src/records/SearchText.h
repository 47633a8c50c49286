#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class AddressRecord;

// The form in which the search compares texts: case-folded Windows-1252 bytes. Every character the
// database can hold has a byte there, so a record becomes one compact byte string that a search scans
// in one pass.
namespace SearchText {

// All fields folded, a NUL byte between them (a typed search word never holds one, so no match runs
// across two fields).
QByteArray of(const AddressRecord& record);

// A search word folded the same way; nullopt when it holds a character no record can hold.
std::optional<QByteArray> word(const QString& text);

} // namespace SearchText
