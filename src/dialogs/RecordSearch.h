#pragma once

#include "records/AddressRecord.h"

#include <QStringList>

// The search of the search dialog: every record that holds all the words, each in any of its fields.
namespace RecordSearch {

// Leading and trailing blanks and control characters go; then only the space separates, runs of it
// like one. A text of blanks alone gives the single empty word, which no field holds.
QStringList splitWords(const QString& text);

// Whether every word is part of at least one field. Letter case does not count, for umlauts neither.
bool matches(const AddressRecord& record, const QStringList& words);

// The positions in records of the matches, in order.
QList<int> search(const QList<AddressRecord>& records, const QStringList& words);

} // namespace RecordSearch
