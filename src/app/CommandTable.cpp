/*
 * Lays out every window command as data: buttons() for the buttons, menus() for the menu bar,
 * shortcuts() for keys and listMenu() for the list's context menu. Runnable items hold a closure
 * from command(), which binds a member function either to the window itself or, through helperOf,
 * to one of the window's helper objects; helper commands first commit the focused editor. The
 * closures keep a reference to the window, so the window must outlive every button and entry made
 * from them. shortcuts() and listMenu() refer to entries and buttons only by their name strings,
 * which must match the ones given in buttons() and menus().
 */
#include "CommandTable.h"

#include "BirthdayCommands.h"
#include "ClipboardCommands.h"
#include "DataCommands.h"
#include "HelpCommands.h"
#include "MainWindow.h"
#include "OutputCommands.h"
#include "RecordCommands.h"
#include "SearchCommands.h"
#include "SyncCommands.h"
#include "WebLookUpCommands.h"
#include "config/ConfigKeys.h"

#include <type_traits>

namespace CommandTable {

namespace {

// The helper of the window that runs a command of type Commands.
template <typename Commands> Commands& helperOf(MainWindow& window);
// Each specialization ties a helper type to the window accessor that returns it. The primary
// template is declared but never defined, so a command of a helper type not listed here compiles
// but fails to link; a new helper class needs its own specialization.
template <> OutputCommands& helperOf(MainWindow& window)
{
    return window.output();
}
template <> ClipboardCommands& helperOf(MainWindow& window)
{
    return window.clipboard();
}
template <> WebLookUpCommands& helperOf(MainWindow& window)
{
    return window.webLookUps();
}
template <> HelpCommands& helperOf(MainWindow& window)
{
    return window.help();
}
template <> RecordCommands& helperOf(MainWindow& window)
{
    return window.recordCommands();
}
template <> DataCommands& helperOf(MainWindow& window)
{
    return window.dataCommands();
}
template <> SyncCommands& helperOf(MainWindow& window)
{
    return window.syncCommands();
}
template <> SearchCommands& helperOf(MainWindow& window)
{
    return window.search();
}
template <> BirthdayCommands& helperOf(MainWindow& window)
{
    return window.birthdays();
}

// A command of the window itself, or of a helper: a helper's runs after the value being typed is written
// into the list, since a menu entry takes no focus and the editor has not been left.
template <typename Commands> std::function<void()> command(MainWindow& window, void (Commands::*method)())
{
    // Chosen at compile time from the member pointer's class: a MainWindow method such as
    // requestQuit or composeMail runs directly, without committing the focused editor, and
    // helperOf is instantiated only for the other types.
    if constexpr (std::is_same_v<Commands, MainWindow>) {
        // Window and method are captured so that the closure can be stored in a std::function and
        // run later; the window is held by reference, not copied.
        return [&window, method] { (window.*method)(); };
    } else {
        return [&window, method] {
            // Example: a street is typed in the address editor, then "In Zwischenablage
            // (Adressdaten)" is picked from the menu; the commit comes first, so the copy holds
            // the new street rather than the one last written into the list.
            window.commitFocusedEditor();
            (helperOf<Commands>(window).*method)();
        };
    }
}

} // namespace

// The Spot decides what each item becomes: Gap items carry only a spot and run nothing, Menu items
// are buttons kept hidden so that a shortcut can follow their enabled state (ButtonListeAusdrucken
// for Ctrl+P), and Editor items have no caption but a place, a hint and an icon name. An item with
// no feature key, such as "Beenden" or the two mail-copy buttons, cannot be hidden by a switch.
QList<CommandButton> buttons(MainWindow& window)
{
    // Deduces the helper type from the member pointer, so on(&OutputCommands::printList) gives the
    // same closure as command<OutputCommands>(window, &OutputCommands::printList).
    const auto on = [&window](auto method) { return command(window, method); };
    using Place = RecordEditorPanel::Place;
    namespace Key = FeatureKey;
    // Begins with a newline, so the terms notice becomes a second line under each web look-up
    // hint: telephone book, map and weather.
    const QString terms = QStringLiteral("\n(Nutzungsbedingungen des Online-Anbieters sind zu beachten)");
    // Shared by the private and the business mail button; the two differ only in place, name and
    // the command they run.
    const QString copyMail = QStringLiteral("E-Mail-Adresse in Zwischenablage kopieren");
    // "Abspeichern" runs window.saveList() in its own lambda instead of through on(), so it does
    // not go through commitFocusedEditor here. Two Menu items share the caption "Drucken" and are
    // told apart by their names, one for the record and one for the list.
    return {
        {Spot::Column, QStringLiteral("Abspeichern"), "ButtonDatensatzAendern", Key::DatensatzlisteAbspeichern,
         [&window] { window.saveList(); }},
        {Spot::Column, QStringLiteral("Neuer Datensatz"), "ButtonNeuerDatensatz", Key::DatensatzlisteNeu,
         on(&RecordCommands::newRecord)},
        {Spot::Column, QStringLiteral("Datensatz kopieren"), "ButtonDatensatzKopieren", Key::DatensatzlisteKopieren,
         on(&RecordCommands::copyRecord)},
        {Spot::Column, QStringLiteral("Datensatz löschen"), "ButtonDatensatzLoeschen", Key::DatensatzlisteLoeschen,
         on(&RecordCommands::deleteRecord)},
        {Spot::Gap},
        {Spot::Column, QStringLiteral("Export --> TXT"), "ButtonListeSpeichern", Key::DatensatzlisteExportTXT,
         on(&OutputCommands::saveListAsText)},
        {Spot::Column, QStringLiteral("Export --> XLS"), "ButtonExcelExport", Key::DatensatzlisteExportXLS,
         on(&OutputCommands::exportSpreadsheet)},
        {Spot::Column, QStringLiteral("Export --> HTM"), "ButtonWebdateiErstellen", Key::DatensatzlisteExportHTM,
         on(&OutputCommands::exportWebPage)},
        {Spot::Gap},
        {Spot::Column, QStringLiteral("Geburtstagsliste"), "ButtonGeburtstagslisteErstellen", Key::GeburtstagsListe,
         on(&MainWindow::makeBirthdayList)},
        {Spot::Column, QStringLiteral("Geburtstags-Check"), "ButtonGeburtstagscheck", Key::GeburtstagsCheck,
         on(&MainWindow::runBirthdayCheck)},
        {Spot::BottomRow, QStringLiteral("Beenden"), "ButtonBeenden", {}, on(&MainWindow::requestQuit)},
        {Spot::BottomRow, QStringLiteral("Suche"), "ButtonSuche", Key::DatensatzlisteSuchen,
         on(&SearchCommands::openSearchDialog)},
        {Spot::Menu,
         QStringLiteral("Textdatei-Export"),
         "ButtonDatensatzSpeichern",
         {},
         on(&OutputCommands::saveRecordAsText)},
        {Spot::Menu, QStringLiteral("Drucken"), "ButtonDatensatzAusdrucken", {}, on(&OutputCommands::printRecord)},
        {Spot::Menu, QStringLiteral("Export --> CSV"), "ButtonExportCSV", {}, on(&OutputCommands::exportMailCsv)},
        {Spot::Menu, QStringLiteral("Drucken"), "ButtonListeAusdrucken", {}, on(&OutputCommands::printList)},
        {Spot::Menu, QStringLiteral("Import <-- CSV"), "ButtonImportCSV", {}, on(&OutputCommands::importMailCsv)},
        {Spot::Editor,
         {},
         "JvImgBtnCache",
         Key::DatensatzCache,
         on(&ClipboardCommands::copyRecordToClipboard),
         Place::Names,
         QStringLiteral("In Zwischenablage (Alle Infos)"),
         "copy-record"},
        {Spot::Editor,
         {},
         "JvImgBtnCacheAdresse",
         Key::DatensatzCacheAdresse,
         on(&ClipboardCommands::copyAddressToClipboard),
         Place::Names,
         QStringLiteral("In Zwischenablage (Adressdaten)"),
         "copy-address"},
        {Spot::Editor,
         {},
         "JvImgBtnEMailVerfassen",
         Key::DatensatzEMail,
         on(&MainWindow::composeMail),
         Place::Names,
         QStringLiteral("E-Mail schreiben"),
         "compose-mail"},
        {Spot::Editor,
         {},
         "ButtonCacheEMailPrivat",
         {},
         on(&ClipboardCommands::copyPrivateMailToClipboard),
         Place::PrivateMail,
         copyMail,
         "copy-mail-address"},
        {Spot::Editor,
         {},
         "ButtonCacheEMailGesch",
         {},
         on(&ClipboardCommands::copyBusinessMailToClipboard),
         Place::BusinessMail,
         copyMail,
         "copy-mail-address"},
        {Spot::Editor,
         {},
         "JvImgBtnTelefonbuchSuche",
         Key::DatensatzTelefonbuchSuche,
         on(&WebLookUpCommands::openPhoneBookSearch),
         Place::Address,
         QStringLiteral("Telefonbuch-Suche (Internet)") + terms,
         "phone-book-search"},
        {Spot::Editor,
         {},
         "JvImgBtnKarte",
         Key::DatensatzKarte,
         on(&WebLookUpCommands::showMap),
         Place::Address,
         QStringLiteral("Karte (Internet)") + terms,
         "map"},
        {Spot::Editor,
         {},
         "JvImgBtnWetter",
         Key::DatensatzWetter,
         on(&WebLookUpCommands::showWeather),
         Place::Address,
         QStringLiteral("Wetter (Internet)") + terms,
         "weather"},
        {Spot::Editor,
         {},
         "JvImgBtnLinkStarten",
         Key::DateiverknuepfungOeffnen,
         on(&WebLookUpCommands::openLink),
         Place::Link,
         QStringLiteral("Link aufrufen"),
         "open-link"},
        {Spot::Editor,
         {},
         "JvImgBtnLinkAuswahl",
         Key::DateiverknuepfungAendern,
         on(&WebLookUpCommands::chooseLink),
         Place::Link,
         QStringLiteral("Link auswählen"),
         "choose-link"},
    };
}

// Each menu is a title, a name and its entries; an entry written as {} has empty text and is a
// separator. Many entries carry the same feature key as the button for the same command
// (DatensatzlisteNeu for "Neuer Datensatz" in both), so one switch hides both; entries with no
// key, such as the vCard, CardDAV, FAQ and website entries, cannot be hidden. Each entry gets its
// own closure, separate from the button's, and the one explicit command<OutputCommands> call
// builds the same closure that on() would.
QList<Menu> menus(MainWindow& window)
{
    const auto on = [&window](auto method) { return command(window, method); };
    namespace Key = FeatureKey;
    return {
        {QStringLiteral("&Datei"),
         "MenuDatei",
         {{QStringLiteral("&Datensicherung (Datenbankdatei wegkopieren)"), "MenuDatensicherung", Key::Datensicherung,
           on(&DataCommands::backUpData)},
          {QStringLiteral("Daten&wiederherstellung"), "MenuDatenwiederherstellung", Key::Datenwiederherstellung,
           on(&DataCommands::restoreData)},
          {},
          {QStringLiteral("&Beenden"), "MenuDateiBeenden", {}, on(&MainWindow::requestQuit)}}},
        {QStringLiteral("Daten&satz"),
         "MenuDatensatz",
         {{QStringLiteral("&Export --> Textdatei"), "DatensatzExportTextdatei1", Key::DatensatzExportTXT,
           on(&OutputCommands::saveRecordAsText)},
          {QStringLiteral("Export --> &vCard"), "DatensatzExportVCard1", {}, on(&OutputCommands::exportRecordVCard)},
          {QStringLiteral("&Drucken"), "DatensatzDrucken1", Key::DatensatzDrucken, on(&OutputCommands::printRecord)},
          {QStringLiteral("In &Zwischenablage (Alle Infos)"), "InZwischenablageAlleInfos1", Key::DatensatzCache,
           on(&ClipboardCommands::copyRecordToClipboard)},
          {QStringLiteral("In Zwischenablage (&Adressdaten)"), "InZwischenablageAdressdaten1",
           Key::DatensatzCacheAdresse, on(&ClipboardCommands::copyAddressToClipboard)},
          {QStringLiteral("E-&Mail schreiben"), "eMailverfassen1", Key::DatensatzEMail, on(&MainWindow::composeMail)},
          {QStringLiteral("&Telefonbuch-Suche (Internet)"), "TelefonbuchSucheInternet1", Key::DatensatzTelefonbuchSuche,
           on(&WebLookUpCommands::openPhoneBookSearch)},
          {QStringLiteral("&Karte (Internet)"), "KarteInternet1", Key::DatensatzKarte, on(&WebLookUpCommands::showMap)},
          {QStringLiteral("&Wetter (Internet)"), "WetterInternet1", Key::DatensatzWetter,
           on(&WebLookUpCommands::showWeather)}}},
        {QStringLiteral("Datensatz-&Liste"),
         "MenuDatensatzListe",
         {{QStringLiteral("Datensätze &speichern"), "MenuDatensaetzeSpeichern", Key::DatensatzlisteAbspeichern,
           [&window] { window.saveList(); }},
          {QStringLiteral("&Neuer Datensatz"), "MenuNeuerDatensatz", Key::DatensatzlisteNeu,
           on(&RecordCommands::newRecord)},
          {QStringLiteral("Datensatz &kopieren"), "MenuDatensatzKopieren", Key::DatensatzlisteKopieren,
           on(&RecordCommands::copyRecord)},
          {QStringLiteral("Datensatz &löschen"), "MenuDatensatzLoeschen", Key::DatensatzlisteLoeschen,
           on(&RecordCommands::deleteRecord)},
          {QStringLiteral("&Drucken"), "DatensatzlisteDrucken1", Key::DatensatzlisteDrucken,
           on(&OutputCommands::printList)},
          {QStringLiteral("&Export --> Textdatei"), "DatensatzlisteExportTextdatei1", Key::DatensatzlisteExportTXT,
           on(&OutputCommands::saveListAsText)},
          {QStringLiteral("Export --> E&xcel"), "ExportierennachExcel1", Key::DatensatzlisteExportXLS,
           on(&OutputCommands::exportSpreadsheet)},
          {QStringLiteral("Export --> &Webdatei"), "Webdateierstellen1", Key::DatensatzlisteExportHTM,
           on(&OutputCommands::exportWebPage)},
          {QStringLiteral("Export --> &CSV (Mail)"), "ExportCSVMail1", Key::DatensatzlisteExportCSV,
           on(&OutputCommands::exportMailCsv)},
          {QStringLiteral("&Import <-- CSV (Mail)"), "ImportCSVMail1", Key::DatensatzlisteImportCSV,
           on(&OutputCommands::importMailCsv)},
          {QStringLiteral("Export --> &vCard"),
           "ExportVCard1",
           {},
           command<OutputCommands>(window, &OutputCommands::exportVCards)},
          {QStringLiteral("Im&port <-- vCard"), "ImportVCard1", {}, on(&OutputCommands::importVCards)},
          {QStringLiteral("Mit CardDAV-Server &abgleichen"),
           "MenuCardDAVAbgleich",
           {},
           on(&SyncCommands::syncWithServer)},
          {QStringLiteral("S&uche"), "Suche1", Key::DatensatzlisteSuchen, on(&SearchCommands::openSearchDialog)}}},
        {QStringLiteral("&Geburtstage"),
         "MenuGeburtstage",
         {{QStringLiteral("Geburtstags&liste erstellen"), "Geburtstagslisteerstellen1", Key::GeburtstagsListe,
           on(&MainWindow::makeBirthdayList)},
          {QStringLiteral("Geburtstags-&Check"), "MenuGeburtstagsCheck", Key::GeburtstagsCheck,
           on(&MainWindow::runBirthdayCheck)},
          {},
          {QStringLiteral("Export --> &Kalender (iCal)"),
           "ExportKalenderiCal1",
           {},
           on(&BirthdayCommands::exportCalendar)}}},
        {QStringLiteral("&Einstellungen"),
         "MenuEinstellungen",
         {{QStringLiteral("&Konfiguration"), "MenuKonfiguration", Key::EinstellungenKonfiguration,
           on(&MainWindow::openConfiguration)}}},
        {QStringLiteral("&?"),
         "MenuHilfe",
         {{QStringLiteral("&Info"), "Info1", Key::Info, on(&HelpCommands::showInfo)},
          {QStringLiteral("&Anleitung"), "Anleitung1", Key::Anleitung, on(&HelpCommands::openManual)},
          {QStringLiteral("&FAQ im Internet"), "FAQimInternet1", {}, on(&HelpCommands::openFaq)},
          {QStringLiteral("&Kontura im Internet"), "KonturaimInternet1", {}, on(&HelpCommands::openWebsite)}}},
    };
}

// Each item binds keys to a menu entry and names the button whose enabled state gates them.
// Example: Ctrl+P runs DatensatzlisteDrucken1 but follows ButtonListeAusdrucken, a hidden Menu
// button, so while the operation lock has closed the buttons the keys do nothing, though the entry
// can still be clicked. Only Delete is listOnly, so in an editor it still deletes characters.
QList<Shortcut> shortcuts()
{
    // Entry names must match menus() and button names must match buttons() exactly, as "Suche1"
    // and "ButtonSuche" do.
    return {
        {"MenuNeuerDatensatz", QKeySequence(Qt::CTRL | Qt::Key_N), "ButtonNeuerDatensatz"},
        {"MenuDatensatzKopieren", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), "ButtonDatensatzKopieren"},
        {"MenuDatensatzLoeschen", QKeySequence(Qt::Key_Delete), "ButtonDatensatzLoeschen", true},
        {"Suche1", QKeySequence(Qt::CTRL | Qt::Key_F), "ButtonSuche"},
        // Only with something to save: pressed out of habit it would rotate the backups away.
        {"MenuDatensaetzeSpeichern", QKeySequence(Qt::CTRL | Qt::Key_S), "ButtonDatensatzAendern"},
        {"DatensatzlisteDrucken1", QKeySequence(Qt::CTRL | Qt::Key_P), "ButtonListeAusdrucken"},
        // The manual has no button; it waits, like "Beenden", until a running operation has ended.
        {"Anleitung1", QKeySequence(Qt::Key_F1), "ButtonBeenden"},
        {"MenuDateiBeenden", QKeySequence(Qt::CTRL | Qt::Key_Q), "ButtonBeenden"},
    };
}

// Mixes entries from two menus: new, copy and delete from "Datensatz-Liste", then, after the
// separator, the record's text export, print, both clipboard copies and mail from "Daten&satz".
// Each name here must be one given in menus().
QList<const char*> listMenu()
{
    return {"MenuNeuerDatensatz",
            "MenuDatensatzKopieren",
            "MenuDatensatzLoeschen",
            nullptr,
            "DatensatzExportTextdatei1",
            "DatensatzDrucken1",
            "InZwischenablageAlleInfos1",
            "InZwischenablageAdressdaten1",
            "eMailverfassen1"};
}

} // namespace CommandTable
