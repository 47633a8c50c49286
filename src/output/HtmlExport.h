#pragma once

#include "records/AddressRecord.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"

#include <QIODevice>
#include <QStringList>

// The address book as a web page: a four-column table, five rows per record and a grey row after each.
namespace HtmlExport {

// Streams the page into out as the file holds it, Windows-1252 with CR LF, without a list of lines (a
// page of 100,000 records has millions). False, with the reason in error (characters without a
// Windows-1252 byte, or the device's error), when the page could not be written whole.
bool write(const QList<AddressRecord>& records, QIODevice& out, QString* error);

// The fields the page shows.
inline constexpr DatabaseFile::FieldMask kFieldsShown =
    DatabaseFile::fieldMask({Field::NachnameFirma, Field::Vorname, Field::Strasse, Field::PLZ, Field::Wohnort,
                             Field::PTelefon, Field::GTelefon, Field::PMobil, Field::GMobil, Field::PFax, Field::GFax,
                             Field::PeMail, Field::GeMail, Field::Geburtstag, Field::Sonstiges});

} // namespace HtmlExport
