#pragma once

#include "CommandContext.h"

#include <QObject>

// Reading the database into the list at start, and "Abspeichern": the questions and messages around
// the address book's load and save.
class DatabaseCommands final : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseCommands(CommandContext& context);

    // Makes sure the file exists (asking to take over an older version's or to create one), then reads
    // it. False when the program must end; a file that cannot be read leaves only "Beenden" usable.
    bool loadList();
    // Rotates the backups, then writes. False when the list could not be saved; the message said why.
    bool saveList();

    // The list was read completely and holds a record: only then may it be worked on and saved.
    bool ready() const;

private:
    CommandContext& m_context;
    AppServices m_services;
};
