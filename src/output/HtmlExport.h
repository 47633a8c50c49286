#pragma once

#include "records/AddressRecord.h"

#include <QStringList>

// The address book as a web page: a four-column table, five rows per record and a grey row after each.
namespace HtmlExport {

// The page's lines. Field values are HTML-escaped, so a note cannot add markup or script to the page.
QStringList page(const QList<AddressRecord>& records);

} // namespace HtmlExport
