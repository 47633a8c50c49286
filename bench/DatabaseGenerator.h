#pragma once

#include "records/AddressRecord.h"

#include <QList>

// Realistic address books for the benchmarks: German names with umlauts, streets, phones, mail
// addresses, a birthday on most records, anniversaries and dates of death on some, a few fields with
// quotes. The same seed always gives the same book.
namespace DatabaseGenerator {

QList<AddressRecord> records(int count, quint32 seed = 20261213);

// Mail program CSV lines ("Vorname;Nachname;E-Mail-Adresse" and count data lines).
QByteArray mailCsv(int count, quint32 seed = 4711);

} // namespace DatabaseGenerator
