#pragma once

#include "CommandContext.h"
#include "config/Settings.h"

#include <QObject>

class PhoneBookDialog;

// Looking a record up outside the program: an online phone directory, a map, the weather at its place,
// and the file, folder or web address its link field names.
class WebLookUpCommands final : public QObject
{
    Q_OBJECT

public:
    explicit WebLookUpCommands(CommandContext& context);

    void applySettings(const Settings& settings);

    void openPhoneBookSearch();
    void showMap();
    void showWeather();
    void chooseLink();
    void openLink();

    PhoneBookDialog& phoneBookDialog() const { return *m_phoneBook; }

private:
    void webLookUp(const QString& urlTemplate, const QString& started, const QString& failed, bool withStreet);

    CommandContext& m_context;
    AppServices m_services;
    PhoneBookDialog* m_phoneBook = nullptr;
};
