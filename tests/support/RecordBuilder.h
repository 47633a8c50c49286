#pragma once

#include "records/AddressRecord.h"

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
