#pragma once

#include "Settings.h"

#include <QString>

#include <optional>

// config.ini as a whole file: created with its defaults, brought up to date, read, and the few values
// the program writes back. Every write replaces the file atomically, so a failed write loses nothing.
namespace ConfigFile {

bool createDefault(const QString& path, QString* error = nullptr);

// Adds the keys an older file lacks; a file that needs nothing is not rewritten. Returns false when
// the file could not be read or written.
bool upgrade(const QString& path);

std::optional<Settings> readSettings(const QString& path, QString* error = nullptr);

// Sets one value in place and writes the file back; every other line stays as it is.
bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                QString* error = nullptr);

} // namespace ConfigFile
