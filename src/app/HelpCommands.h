#pragma once

#include "CommandContext.h"

#include <QObject>

class InfoDialog;

// The help menu: the manual, the product's web pages and the info dialog.
class HelpCommands final : public QObject
{
    Q_OBJECT

public:
    // The product's web site; the FAQ and the home page lie below it.
    static constexpr char kWebSite[] = "https://www.kontura.example.org";

    explicit HelpCommands(CommandContext& context);

    void openManual();
    void openFaq();
    void openWebsite();
    void showInfo();

private:
    CommandContext& m_context;
    AppServices m_services;
    InfoDialog* m_info = nullptr;
};
