/*
 * Connects an address book to CardDAV syncing: it checks the server address from the settings,
 * builds the client's options, warns about unencrypted http, and stores a sync result. commit
 * keeps an order: the list takes the server's records, the database is saved, and only then is the
 * sync state written next to it. If the save fails, the state stays as it was.
 */
#include "AddressBookSync.h"

#include "AddressBook.h"
#include "config/Settings.h"

#include <QDir>
#include <QHostAddress>

namespace AddressBookSync {

QString statePath(const AddressBook& book)
{
    // The state file lives in the book's data folder.
    return QDir(book.paths().dataDirectory).filePath(SyncState::fileName());
}

std::optional<QUrl> serverUrl(const CardDavSettings& settings, QString* error)
{
    const QString text = settings.serverUrl.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // Checked before validity so a blank entry gets its own message.
    if (text.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("Es ist kein CardDAV-Server eingetragen (Einstellungen → Konfiguration → CardDAV).");
        return std::nullopt;
    }
    // Only http and https addresses with a host are accepted.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty()) {
        if (error)
            *error = QStringLiteral("\"%1\" ist keine Adresse eines CardDAV-Servers (https://…).").arg(text);
        return std::nullopt;
    }
    // An address carrying user info is refused.
    if (!url.userInfo().isEmpty()) {
        if (error)
            *error = QStringLiteral("Benutzer und Kennwort gehören nicht in die Adresse, sondern in ihre eigenen "
                                    "Felder.");
        return std::nullopt;
    }
    return url;
}

DavClient::Options clientOptions(const CardDavSettings& settings)
{
    DavClient::Options options;
    options.user = settings.user;
    options.password = settings.password;
    return options;
}

QString transportWarning(const QUrl& url)
{
    if (url.scheme() != u"http")
        return {};
    const QHostAddress address(url.host());
    if (address.isLoopback() || url.host().compare(u"localhost", Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("Achtung: Die Verbindung ist unverschlüsselt (http). Kennwort und Adressen gehen lesbar "
                          "über das Netz; verwenden Sie wenn möglich https.");
}

bool commit(AddressBook& book, CardDavSync::Result& result, QString* error)
{
    // The list is replaced only when the sync changed records.
    if (result.recordsChanged)
        book.records().setRecords(std::move(result.records));
    // Unsaved edits went to the server as they are: the file must hold them too before the state says so,
    // or the next sync would take the older file for a change and send it back.
    if ((result.recordsChanged || book.isModified()) && !book.save(error))
        return false;
    // Written last, so a failed save leaves the previous state in place.
    return result.state.save(statePath(book), error);
}

} // namespace AddressBookSync
