#pragma once

#include "TForm1.h"
#include "records/AddressRecord.h"

#include <QObject>

class TOKBottomDlg2;
class TOKBottomDlg4;
class TOKBottomDlg7;

// Finding and reaching a record: the search dialog, the web look-ups, the record's link, the help
// menu and the clipboard copies.
class ReachCommands final : public QObject
{
    Q_OBJECT

public:
    // The product's web site; the FAQ and the home page lie below it.
    static constexpr char kWebSite[] = "https://www.kontura.example.org";

    ReachCommands(TForm1& window, TForm1::Services services);

    void applySettings(const Settings& settings);

    void ButtonSucheClick() { openSearch({}); }
    // handOver: the character typed into the list that opened the search, or empty.
    void openSearch(const QString& handOver);
    void JvImgBtnTelefonbuchSucheClick();
    void JvImgBtnKarteClick();
    void JvImgBtnWetterClick();
    void JvImgBtnLinkAuswahlClick();
    void JvImgBtnLinkStartenClick();
    void ButtonAnleitungClick();
    void ButtonFAQimWebClick();
    void ButtonKonturaimWebClick();
    void Info1Click();
    void JvImgBtnCacheClick();
    void JvImgBtnCacheAdresseClick();
    void ButtonCacheEMailPrivatClick();
    void ButtonCacheEMailGeschClick();

    TOKBottomDlg4& searchDialog() const { return *m_search; }
    TOKBottomDlg7& phoneBookDialog() const { return *m_phoneBook; }

private:
    void ButtonSucheOKClick(const AddressRecord& chosen);
    void webLookUp(const QString& urlTemplate, const QString& started, const QString& failed, bool withStreet);
    bool openUrl(const QString& url, const QString& failureMessage);
    void copyMailAddress(int field);

    TForm1& m_window;
    TForm1::Services m_services;
    TOKBottomDlg4* m_search = nullptr;
    TOKBottomDlg7* m_phoneBook = nullptr;
    TOKBottomDlg2* m_info = nullptr;
};
