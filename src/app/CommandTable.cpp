#include "CommandTable.h"

#include "BirthdayCommands.h"
#include "ClipboardCommands.h"
#include "DataCommands.h"
#include "HelpCommands.h"
#include "MainWindow.h"
#include "OutputCommands.h"
#include "RecordCommands.h"
#include "SearchCommands.h"
#include "WebLookUpCommands.h"
#include "config/ConfigKeys.h"

namespace CommandTable {

namespace {

// A command of a helper, run after the value being typed is written into the list: a menu entry takes
// no focus, so the editor has not been left.
template <typename Commands>
std::function<void()> run(MainWindow& window, Commands& commands, void (Commands::*command)())
{
    return [&window, &commands, command] {
        window.commitFocusedEditor();
        (commands.*command)();
    };
}

} // namespace

QList<CommandButton> buttons(MainWindow& window)
{
    const auto own = [&window](void (MainWindow::*command)()) { return [&window, command] { (window.*command)(); }; };
    const auto output = [&window](void (OutputCommands::*command)()) { return run(window, window.output(), command); };
    const auto clipboard = [&window](void (ClipboardCommands::*command)()) {
        return run(window, window.clipboard(), command);
    };
    const auto web = [&window](void (WebLookUpCommands::*command)()) {
        return run(window, window.webLookUps(), command);
    };
    using Place = RecordEditorPanel::Place;
    namespace Key = FeatureKey;
    const QString terms = QStringLiteral("\n(Nutzungsbedingungen des Online-Anbieters sind zu beachten)");
    const QString copyMail = QStringLiteral("E-Mail-Adresse in Zwischenablage kopieren");
    return {
        {Spot::Column, QStringLiteral("Abspeichern"), "ButtonDatensatzAendern", Key::DatensatzlisteAbspeichern,
         [&window] { window.saveList(); }},
        {Spot::Column, QStringLiteral("Neuer Datensatz"), "ButtonNeuerDatensatz", Key::DatensatzlisteNeu,
         run(window, window.recordCommands(), &RecordCommands::newRecord)},
        {Spot::Column, QStringLiteral("Datensatz kopieren"), "ButtonDatensatzKopieren", Key::DatensatzlisteKopieren,
         run(window, window.recordCommands(), &RecordCommands::copyRecord)},
        {Spot::Column, QStringLiteral("Datensatz löschen"), "ButtonDatensatzLoeschen", Key::DatensatzlisteLoeschen,
         run(window, window.recordCommands(), &RecordCommands::deleteRecord)},
        {Spot::Gap},
        {Spot::Column, QStringLiteral("Export --> TXT"), "ButtonListeSpeichern", Key::DatensatzlisteExportTXT,
         output(&OutputCommands::saveListAsText)},
        {Spot::Column, QStringLiteral("Export --> XLS"), "ButtonExcelExport", Key::DatensatzlisteExportXLS,
         output(&OutputCommands::exportSpreadsheet)},
        {Spot::Column, QStringLiteral("Export --> HTM"), "ButtonWebdateiErstellen", Key::DatensatzlisteExportHTM,
         output(&OutputCommands::exportWebPage)},
        {Spot::Gap},
        {Spot::Column, QStringLiteral("Geburtstagsliste"), "ButtonGeburtstagslisteErstellen", Key::GeburtstagsListe,
         own(&MainWindow::makeBirthdayList)},
        {Spot::Column, QStringLiteral("Geburtstags-Check"), "ButtonGeburtstagscheck", Key::GeburtstagsCheck,
         own(&MainWindow::runBirthdayCheck)},
        {Spot::BottomRow, QStringLiteral("Beenden"), "ButtonBeenden", {}, own(&MainWindow::requestQuit)},
        {Spot::BottomRow, QStringLiteral("Suche"), "ButtonSuche", Key::DatensatzlisteSuchen,
         run(window, window.search(), &SearchCommands::openSearchDialog)},
        {Spot::Menu,
         QStringLiteral("Textdatei-Export"),
         "ButtonDatensatzSpeichern",
         {},
         output(&OutputCommands::saveRecordAsText)},
        {Spot::Menu, QStringLiteral("Drucken"), "ButtonDatensatzAusdrucken", {}, output(&OutputCommands::printRecord)},
        {Spot::Menu, QStringLiteral("Export --> CSV"), "ButtonExportCSV", {}, output(&OutputCommands::exportMailCsv)},
        {Spot::Menu, QStringLiteral("Drucken"), "ButtonListeAusdrucken", {}, output(&OutputCommands::printList)},
        {Spot::Menu, QStringLiteral("Import <-- CSV"), "ButtonImportCSV", {}, output(&OutputCommands::importMailCsv)},
        {Spot::Editor, QStringLiteral("A"), "JvImgBtnCache", Key::DatensatzCache,
         clipboard(&ClipboardCommands::copyRecordToClipboard), Place::Names,
         QStringLiteral("In Zwischenablage (Alle Infos)"), "edit-copy"},
        {Spot::Editor, QStringLiteral("B"), "JvImgBtnCacheAdresse", Key::DatensatzCacheAdresse,
         clipboard(&ClipboardCommands::copyAddressToClipboard), Place::Names,
         QStringLiteral("In Zwischenablage (Adressdaten)"), "edit-paste"},
        {Spot::Editor, QStringLiteral("@"), "JvImgBtnEMailVerfassen", Key::DatensatzEMail,
         own(&MainWindow::composeMail), Place::Names, QStringLiteral("E-Mail schreiben"), "mail-message-new"},
        {Spot::Editor,
         QStringLiteral("C"),
         "ButtonCacheEMailPrivat",
         {},
         clipboard(&ClipboardCommands::copyPrivateMailToClipboard),
         Place::PrivateMail,
         copyMail},
        {Spot::Editor,
         QStringLiteral("C"),
         "ButtonCacheEMailGesch",
         {},
         clipboard(&ClipboardCommands::copyBusinessMailToClipboard),
         Place::BusinessMail,
         copyMail},
        {Spot::Editor, QStringLiteral("T"), "JvImgBtnTelefonbuchSuche", Key::DatensatzTelefonbuchSuche,
         web(&WebLookUpCommands::openPhoneBookSearch), Place::Address,
         QStringLiteral("Telefonbuch-Suche (Internet)") + terms, "system-search"},
        {Spot::Editor, QStringLiteral("K"), "JvImgBtnKarte", Key::DatensatzKarte, web(&WebLookUpCommands::showMap),
         Place::Address, QStringLiteral("Karte (Internet)") + terms, "mark-location"},
        {Spot::Editor, QStringLiteral("W"), "JvImgBtnWetter", Key::DatensatzWetter,
         web(&WebLookUpCommands::showWeather), Place::Address, QStringLiteral("Wetter (Internet)") + terms,
         "weather-clear"},
        {Spot::Editor, QStringLiteral("Öffnen"), "JvImgBtnLinkStarten", Key::DateiverknuepfungOeffnen,
         web(&WebLookUpCommands::openLink), Place::Link, QStringLiteral("Link aufrufen"), "go-jump"},
        {Spot::Editor, QStringLiteral("Ändern"), "JvImgBtnLinkAuswahl", Key::DateiverknuepfungAendern,
         web(&WebLookUpCommands::chooseLink), Place::Link, QStringLiteral("Link auswählen"), "document-open"},
    };
}

QList<Menu> menus(MainWindow& window)
{
    const auto own = [&window](void (MainWindow::*command)()) { return [&window, command] { (window.*command)(); }; };
    const auto output = [&window](void (OutputCommands::*command)()) { return run(window, window.output(), command); };
    const auto clipboard = [&window](void (ClipboardCommands::*command)()) {
        return run(window, window.clipboard(), command);
    };
    const auto web = [&window](void (WebLookUpCommands::*command)()) {
        return run(window, window.webLookUps(), command);
    };
    const auto help = [&window](void (HelpCommands::*command)()) { return run(window, window.help(), command); };
    namespace Key = FeatureKey;
    return {
        {QStringLiteral("&Datei"),
         "MenuDatei",
         {{QStringLiteral("Datensicherung (Datenbankdatei wegkopieren)"), "MenuDatensicherung", Key::Datensicherung,
           run(window, window.dataCommands(), &DataCommands::backUpData)},
          {QStringLiteral("Datenwiederherstellung"), "MenuDatenwiederherstellung", Key::Datenwiederherstellung,
           run(window, window.dataCommands(), &DataCommands::restoreData)},
          {},
          {QStringLiteral("Beenden"), "MenuDateiBeenden", {}, own(&MainWindow::requestQuit)}}},
        {QStringLiteral("Daten&satz"),
         "MenuDatensatz",
         {{QStringLiteral("Export --> Textdatei"), "DatensatzExportTextdatei1", Key::DatensatzExportTXT,
           output(&OutputCommands::saveRecordAsText)},
          {QStringLiteral("Export --> vCard"), "DatensatzExportVCard1", {}, output(&OutputCommands::exportRecordVCard)},
          {QStringLiteral("Drucken"), "DatensatzDrucken1", Key::DatensatzDrucken, output(&OutputCommands::printRecord)},
          {QStringLiteral("In Zwischenablage (Alle Infos)"), "InZwischenablageAlleInfos1", Key::DatensatzCache,
           clipboard(&ClipboardCommands::copyRecordToClipboard)},
          {QStringLiteral("In Zwischenablage (Adressdaten)"), "InZwischenablageAdressdaten1",
           Key::DatensatzCacheAdresse, clipboard(&ClipboardCommands::copyAddressToClipboard)},
          {QStringLiteral("E-Mail schreiben"), "eMailverfassen1", Key::DatensatzEMail, own(&MainWindow::composeMail)},
          {QStringLiteral("Telefonbuch-Suche (Internet)"), "TelefonbuchSucheInternet1", Key::DatensatzTelefonbuchSuche,
           web(&WebLookUpCommands::openPhoneBookSearch)},
          {QStringLiteral("Karte (Internet)"), "KarteInternet1", Key::DatensatzKarte, web(&WebLookUpCommands::showMap)},
          {QStringLiteral("Wetter (Internet)"), "WetterInternet1", Key::DatensatzWetter,
           web(&WebLookUpCommands::showWeather)}}},
        {QStringLiteral("Datensatz-&Liste"),
         "MenuDatensatzListe",
         {{QStringLiteral("Datensätze speichern"), "MenuDatensaetzeSpeichern", Key::DatensatzlisteAbspeichern,
           [&window] { window.saveList(); }},
          {QStringLiteral("Neuer Datensatz"), "MenuNeuerDatensatz", Key::DatensatzlisteNeu,
           run(window, window.recordCommands(), &RecordCommands::newRecord)},
          {QStringLiteral("Datensatz kopieren"), "MenuDatensatzKopieren", Key::DatensatzlisteKopieren,
           run(window, window.recordCommands(), &RecordCommands::copyRecord)},
          {QStringLiteral("Datensatz löschen"), "MenuDatensatzLoeschen", Key::DatensatzlisteLoeschen,
           run(window, window.recordCommands(), &RecordCommands::deleteRecord)},
          {QStringLiteral("Drucken"), "DatensatzlisteDrucken1", Key::DatensatzlisteDrucken,
           output(&OutputCommands::printList)},
          {QStringLiteral("Export --> Textdatei"), "DatensatzlisteExportTextdatei1", Key::DatensatzlisteExportTXT,
           output(&OutputCommands::saveListAsText)},
          {QStringLiteral("Export --> Excel"), "ExportierennachExcel1", Key::DatensatzlisteExportXLS,
           output(&OutputCommands::exportSpreadsheet)},
          {QStringLiteral("Export --> Webdatei"), "Webdateierstellen1", Key::DatensatzlisteExportHTM,
           output(&OutputCommands::exportWebPage)},
          {QStringLiteral("Export --> CSV (Mail)"), "ExportCSVMail1", Key::DatensatzlisteExportCSV,
           output(&OutputCommands::exportMailCsv)},
          {QStringLiteral("Import <-- CSV (Mail)"), "ImportCSVMail1", Key::DatensatzlisteImportCSV,
           output(&OutputCommands::importMailCsv)},
          {QStringLiteral("Export --> vCard"), "ExportVCard1", {}, output(&OutputCommands::exportVCards)},
          {QStringLiteral("Import <-- vCard"), "ImportVCard1", {}, output(&OutputCommands::importVCards)},
          {QStringLiteral("Suche"), "Suche1", Key::DatensatzlisteSuchen,
           run(window, window.search(), &SearchCommands::openSearchDialog)}}},
        {QStringLiteral("&Geburtstage"),
         "MenuGeburtstage",
         {{QStringLiteral("Geburtstagsliste erstellen"), "Geburtstagslisteerstellen1", Key::GeburtstagsListe,
           own(&MainWindow::makeBirthdayList)},
          {QStringLiteral("Geburtstags-Check"), "MenuGeburtstagsCheck", Key::GeburtstagsCheck,
           own(&MainWindow::runBirthdayCheck)},
          {},
          {QStringLiteral("Export --> Kalender (iCal)"),
           "ExportKalenderiCal1",
           {},
           run(window, window.birthdays(), &BirthdayCommands::exportCalendar)}}},
        {QStringLiteral("&Einstellungen"),
         "MenuEinstellungen",
         {{QStringLiteral("Konfiguration"), "MenuKonfiguration", Key::EinstellungenKonfiguration,
           own(&MainWindow::openConfiguration)}}},
        {QStringLiteral("&?"),
         "MenuHilfe",
         {{QStringLiteral("Info"), "Info1", Key::Info, help(&HelpCommands::showInfo)},
          {QStringLiteral("Anleitung"), "Anleitung1", Key::Anleitung, help(&HelpCommands::openManual)},
          {QStringLiteral("FAQ im Internet"), "FAQimInternet1", {}, help(&HelpCommands::openFaq)},
          {QStringLiteral("Kontura im Internet"), "KonturaimInternet1", {}, help(&HelpCommands::openWebsite)}}},
    };
}

} // namespace CommandTable
