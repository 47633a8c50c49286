#pragma once

#include "CommandContext.h"

#include <QObject>

// Adding, copying and deleting records in the list.
class RecordCommands final : public QObject
{
    Q_OBJECT

public:
    explicit RecordCommands(CommandContext& context);

    void newRecord();
    void copyRecord();
    void deleteRecord();

private:
    CommandContext& m_context;
    AppServices m_services;
};
