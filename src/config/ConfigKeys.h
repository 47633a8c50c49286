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

inline const QString Spaltenbreite = QStringLiteral("Spaltenbreite");
inline const QString Trennzeichen1 = QStringLiteral("Trennzeichen1");
inline const QString SpeichernAbfrageBeimBeenden = QStringLiteral("SpeichernAbfrageBeimBeenden");

// "Datei1" .. "Datei9".
inline QString datei(int n) { return QStringLiteral("Datei%1").arg(n); }

// The five caption lists of section Header, in file order.
const QStringList& headerKeys();
// The 31 switches of section Funktionsaktivierung, in file order.
const QStringList& featureKeys();
// The 16 keys of section Mail-Konfiguration, in file order.
const QStringList& mailKeys();
// The 9 keys of section Sonstiges, in file order.
const QStringList& miscKeys();

} // namespace ConfigKeys
