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

// What the configuration dialog's OK writes.
struct DialogValues
{
    QStringList exportFiles; // Datei5 .. Datei9 as typed
    bool autostartCheck = false;
    std::optional<QString> daysBefore; // the selected list entries; nullopt when none is selected
    std::optional<QString> daysAfter;
    MailSettings mail;
    CardDavSettings cardDav;
};

// Writes the dialog's keys in their fixed order, section CardDAV last and only when a server is named
// or its values differ from the file's (so a file without the section keeps it out until then). A day list without a
// selection stops the writing there (the keys before it are written) and returns false, as does a file that cannot be
// written.
bool writeDialogValues(const QString& path, const DialogValues& values);

} // namespace ConfigFile
