#pragma once

#include "CommandContext.h"

#include <QObject>

// "Datensicherung" and "Datenwiederherstellung": the database file copied to a place the user chooses,
// and copied back.
class DataCommands final : public QObject
{
    Q_OBJECT

public:
    explicit DataCommands(CommandContext& context);

    void backUpData();
    // A restored file ends the program: the list in memory is the old one.
    void restoreData();

private:
    CommandContext& m_context;
    AppServices m_services;
};
