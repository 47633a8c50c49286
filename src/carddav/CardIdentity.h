#pragma once

#include "records/AddressRecord.h"

#include <QChar>
#include <QString>

// Which card of an address book server a record is: the card's UID, kept in the record's first field
// beyond the 30. The database format carries such fields from load to save, and older versions of the
// program write them back unchanged, so the file format stays as it is.
namespace CardIdentity {

// Empty when the record has none.
QString uid(const AddressRecord& record);

// The record with uid in that field (an empty one removes it); later fields stay. separator is the
// database's, used when the record has no fields beyond 30 yet.
AddressRecord withUid(const AddressRecord& record, const QString& uid, QChar separator);

// A UID for a card that starts in this address book.
QString newUid();

} // namespace CardIdentity
