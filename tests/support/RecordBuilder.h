#pragma once

#include "records/AddressRecord.h"
#include "records/FieldCatalog.h"

#include <initializer_list>
#include <utility>

// A record with the given field number and value pairs, every other field empty.
inline AddressRecord record(std::initializer_list<std::pair<int, QString>> fields)
{
    AddressRecord r;
    for (const auto& [field, value] : fields)
        r.setField(field, value);
    return r;
}

// A person: last name, first name, then further field number and value pairs. The names come in the
// order of the fields, as in databaseLine, so a record and its line read alike.
inline AddressRecord person(const QString& last, const QString& first = {},
                            std::initializer_list<std::pair<int, QString>> fields = {})
{
    AddressRecord r = record(fields);
    r.setField(Field::NachnameFirma, last);
    r.setField(Field::Vorname, first);
    return r;
}
