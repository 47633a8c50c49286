#pragma once

#include "carddav/CardDavSync.h"
#include "carddav/DavClient.h"

#include <QString>
#include <QUrl>

#include <optional>

class AddressBook;
struct CardDavSettings;

// What the window and the terminal command share around a sync: where its state lives, the server's
// address checked, and the result put into the address book and onto disk.
namespace AddressBookSync {

QString statePath(const AddressBook& book);

// The configured address as a URL, or nullopt with a message when it is none the client may use.
std::optional<QUrl> serverUrl(const CardDavSettings& settings, QString* error);
DavClient::Options clientOptions(const CardDavSettings& settings);
// A sentence for plain HTTP to another machine, where password and addresses cross the network readable;
// empty for HTTPS and for this machine.
QString transportWarning(const QUrl& url);

// The database first (with the usual backup rotation, when the sync changed the list or the list held
// unsaved edits, which the sync sent), then the state: a state that ran ahead of the database would take
// the file's older records for changes. False with error set
// when either could not be written; the sync's changes on the server then come back at the next sync.
bool commit(AddressBook& book, CardDavSync::Result& result, QString* error);

} // namespace AddressBookSync
