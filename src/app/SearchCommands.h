#pragma once

#include "CommandContext.h"
#include "config/Settings.h"

#include <QObject>

class AddressRecord;
class OutputCommands;
class SearchDialog;

// The search over the whole list: its dialog, opened from the button, the menu or by typing into the
// list, and the record it hands back.
class SearchCommands final : public QObject
{
    Q_OBJECT

public:
    // The search results go to the spreadsheet through output.
    SearchCommands(CommandContext& context, OutputCommands& output);

    void applySettings(const Settings& settings);

    void openSearchDialog() { openSearch({}); }
    // handOver: the character typed into the list that opened the search, or empty.
    void openSearch(const QString& handOver);

    SearchDialog& searchDialog() const { return *m_search; }

private:
    void selectChosenRecord(const AddressRecord& chosen);

    CommandContext& m_context;
    OutputCommands& m_output;
    AppServices m_services;
    SearchDialog* m_search = nullptr;
};
