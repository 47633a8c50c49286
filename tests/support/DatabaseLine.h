#pragma once

#include "support/TempDataDir.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

// One line of a database file with "|" between the 30 fields: the names, then field number and value
// pairs; Windows-1252 with CR LF, as the program writes it.
inline QByteArray databaseLine(const QString& last, const QString& first = {},
                               std::initializer_list<std::pair<int, QString>> fields = {})
{
    QStringList values = {last, first};
    values.resize(30);
    for (const auto& [field, value] : fields)
        values[field - 1] = value;
    return cp1252(values.join(u'|')) + "\r\n";
}
