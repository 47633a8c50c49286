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

// One vCard 2.1 of about size bytes: a note in quoted-printable under a parameter list of about
// headerSize bytes, in lines of 76 joined by soft line breaks, as phones write long notes. With
// unclosedQuote the last parameter opens a double quote that never closes, as a careless program writes.
QByteArray quotedPrintableVCard(qsizetype size, qsizetype headerSize, bool unclosedQuote);

} // namespace DatabaseGenerator
