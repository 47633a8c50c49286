#pragma once

#include <QString>
#include <QStringList>

class IniDocument;

// What config.ini holds when the program creates it, and the keys an older file is brought up to date with.
namespace DefaultConfig {

// The default of a key of any section; empty for keys without one.
QString defaultValue(const QString& section, const QString& key);

// The whole file as created, line by line (without line ends).
QStringList fileLines();

// Adds each key the upgrade brings that the document lacks, with its default; existing values stay.
// Returns true when anything was added.
bool upgrade(IniDocument& document);

} // namespace DefaultConfig
