#pragma once

#include "MainWindow.h"
#include "records/AddressRecord.h"

#include <QObject>

class InfoDialog;
class SearchDialog;
class PhoneBookDialog;

// Finding and reaching a record: the search dialog, the web look-ups, the record's link, the help
// menu and the clipboard copies.
class ReachCommands final : public QObject
{
    Q_OBJECT

public:
    // The product's web site; the FAQ and the home page lie below it.
    static constexpr char kWebSite[] = "https://www.kontura.example.org";

    ReachCommands(MainWindow& window, MainWindow::Services services);

    void applySettings(const Settings& settings);

    void openSearchDialog() { openSearch({}); }
    // handOver: the character typed into the list that opened the search, or empty.
    void openSearch(const QString& handOver);
    void openPhoneBookSearch();
    void showMap();
    void showWeather();
    void chooseLink();
    void openLink();
    void openManual();
    void openFaq();
    void openWebsite();
    void showInfo();
    void copyRecordToClipboard();
    void copyAddressToClipboard();
    void copyPrivateMailToClipboard();
    void copyBusinessMailToClipboard();

    SearchDialog& searchDialog() const { return *m_search; }
    PhoneBookDialog& phoneBookDialog() const { return *m_phoneBook; }

private:
    void selectChosenRecord(const AddressRecord& chosen);
    void webLookUp(const QString& urlTemplate, const QString& started, const QString& failed, bool withStreet);
    bool openUrl(const QString& url, const QString& failureMessage);
    void copyMailAddress(int field);

    MainWindow& m_window;
    MainWindow::Services m_services;
    SearchDialog* m_search = nullptr;
    PhoneBookDialog* m_phoneBook = nullptr;
    InfoDialog* m_info = nullptr;
};
