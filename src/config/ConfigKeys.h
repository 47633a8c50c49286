#pragma once

#include <QString>
#include <QStringList>

// Section and key names of config.ini, spelled as the program writes them when it creates the file.
namespace ConfigKeys {

inline const QString Dateien = QStringLiteral("Dateien");
inline const QString Header = QStringLiteral("Header");
inline const QString Funktionsaktivierung = QStringLiteral("Funktionsaktivierung");
inline const QString Trennzeichen = QStringLiteral("Trennzeichen");
inline const QString GeburtstagsCheck = QStringLiteral("Geburtstags-Check");
inline const QString MailKonfiguration = QStringLiteral("Mail-Konfiguration");
inline const QString Sonstiges = QStringLiteral("Sonstiges");
inline const QString ListView = QStringLiteral("ListView");
// Not part of the file the program creates: written by the dialog once the user sets up a CardDAV book.
inline const QString CardDAV = QStringLiteral("CardDAV");

inline const QString Spaltenbreite = QStringLiteral("Spaltenbreite");
inline const QString Trennzeichen1 = QStringLiteral("Trennzeichen1");

// The keys of section CardDAV.
inline const QString CardDavServerUrl = QStringLiteral("Server-URL");
inline const QString CardDavBenutzer = QStringLiteral("Benutzer");
inline const QString CardDavKennwort = QStringLiteral("Kennwort");
inline const QString CardDavAutomatisch = QStringLiteral("Automatisch");

// "Datei1" .. "Datei9".
inline QString datei(int n)
{
    return QStringLiteral("Datei%1").arg(n);
}

// The lists below are taken from the table of defaults in DefaultConfig.cpp: a list and the file cannot disagree.

// The five caption lists of section Header, in file order.
const QStringList& headerKeys();
// The 31 switches of section Funktionsaktivierung, in file order.
const QStringList& featureKeys();
// The 16 keys of section Mail-Konfiguration, in file order.
const QStringList& mailKeys();
// The 9 keys of section Sonstiges, in file order.
const QStringList& miscKeys();

} // namespace ConfigKeys

// The switches of section Funktionsaktivierung, each named where the program asks for it.
namespace FeatureKey {

inline const QString Datensicherung = QStringLiteral("Datensicherung");
inline const QString Datenwiederherstellung = QStringLiteral("Datenwiederherstellung");
inline const QString DatensatzExportTXT = QStringLiteral("DatensatzExportTXT");
inline const QString DatensatzDrucken = QStringLiteral("DatensatzDrucken");
inline const QString DatensatzCache = QStringLiteral("DatensatzCache");
inline const QString DatensatzCacheAdresse = QStringLiteral("DatensatzCacheAdresse");
inline const QString DatensatzEMail = QStringLiteral("DatensatzEMail");
inline const QString DatensatzTelefonbuchSuche = QStringLiteral("DatensatzTelefonbuchSuche");
inline const QString DatensatzKarte = QStringLiteral("DatensatzKarte");
inline const QString DatensatzWetter = QStringLiteral("DatensatzWetter");
inline const QString DateiverknuepfungOeffnen = QStringLiteral("DateiverknuepfungOeffnen");
inline const QString DateiverknuepfungAendern = QStringLiteral("DateiverknuepfungAendern");
inline const QString DatensatzlisteAbspeichern = QStringLiteral("DatensatzlisteAbspeichern");
inline const QString DatensatzlisteNeu = QStringLiteral("DatensatzlisteNeu");
inline const QString DatensatzlisteKopieren = QStringLiteral("DatensatzlisteKopieren");
inline const QString DatensatzlisteLoeschen = QStringLiteral("DatensatzlisteLoeschen");
inline const QString DatensatzlisteDrucken = QStringLiteral("DatensatzlisteDrucken");
inline const QString DatensatzlisteExportTXT = QStringLiteral("DatensatzlisteExportTXT");
inline const QString DatensatzlisteExportXLS = QStringLiteral("DatensatzlisteExportXLS");
inline const QString DatensatzlisteExportHTM = QStringLiteral("DatensatzlisteExportHTM");
inline const QString DatensatzlisteExportCSV = QStringLiteral("DatensatzlisteExportCSV");
inline const QString DatensatzlisteImportCSV = QStringLiteral("DatensatzlisteImportCSV");
inline const QString DatensatzlisteSuchen = QStringLiteral("DatensatzlisteSuchen");
inline const QString GeburtstagsCheck = QStringLiteral("GeburtstagsCheck");
inline const QString GeburtstagsListe = QStringLiteral("GeburtstagsListe");
inline const QString EinstellungenKonfiguration = QStringLiteral("EinstellungenKonfiguration");
inline const QString Info = QStringLiteral("Info");
inline const QString Anleitung = QStringLiteral("Anleitung");
inline const QString GeburtstagsEMailSchreiben = QStringLiteral("GeburtstagsEMailSchreiben");
inline const QString AnzeigeLebtage = QStringLiteral("AnzeigeLebtage");
inline const QString SpeichernAbfrageBeimBeenden = QStringLiteral("SpeichernAbfrageBeimBeenden");

} // namespace FeatureKey
