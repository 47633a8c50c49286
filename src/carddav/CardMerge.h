#pragma once

#include "output/VCardReader.h"
#include "records/AddressRecord.h"

#include <QByteArray>
#include <QString>

// A record going up to a card the server already holds: the record's values in the properties a record
// has, and the server's other properties (a photo, a third number, groups) as they were, so no other
// device loses what this address book has no field for.
namespace CardMerge {

// server: the card as last read from the server (readCard of its text). The record's note loses the lines
// made of the properties that go back as they were, so they are not said twice. A card that would not read
// back (a kept property of an older vCard version can read otherwise in this one) goes up without them.
QByteArray merged(const VCardReader::Card& server, const AddressRecord& record, const QString& uid, QChar separator);

// The record's note without the lines the card's kept properties would give it again.
QString noteWithoutKeptLines(const QString& note, const VCardReader::Card& server);

} // namespace CardMerge
