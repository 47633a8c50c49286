#pragma once

#include "DavClient.h"
#include "SyncState.h"
#include "records/AddressRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Two-way sync of the address book with one address book collection on a CardDAV server (RFC 6352):
// new records go up, new cards come down, a change or a deletion on one side reaches the other.
// Whether a card changed on the server comes from its ETag (through the collection's sync-token where
// the server offers one, RFC 6578); whether a record changed, from a digest of it at the last sync.
// Nothing is overwritten blindly: every PUT and DELETE names the version it replaces, a record changed
// on both sides is kept twice, and a card deleted on one side whose other copy was changed comes back.
//
// It works on a copy of the list and returns the list as it should be afterwards; the caller saves the
// database (with its backups) and then the state, in that order.
class CardDavSync
{
public:
    struct AddressBookInfo
    {
        QUrl url;
        QString name;
    };
    struct Discovery
    {
        QList<AddressBookInfo> books;
        QString error; // why none was found
    };
    // The address books behind url: the collection itself, or those of the account found through
    // /.well-known/carddav, the current user's principal and its addressbook-home-set.
    static Discovery discover(DavClient& client, const QUrl& url);

    using Progress = std::function<void(const QString& step, int done, int total)>;

    struct Result
    {
        enum class Outcome
        {
            Synced,
            ConflictsKept, // synced; some records are now there twice
            Failed,        // error says why; what was done before stays done and is in records and state
            Cancelled
        };
        Outcome outcome = Outcome::Synced;
        QString error;
        QString bookName;
        QList<AddressRecord> records;
        bool recordsChanged = false;
        SyncState state;
        int uploaded = 0;
        int downloaded = 0; // new or changed records from the server
        int deletedHere = 0;
        int deletedThere = 0;
        QStringList conflicts; // the records kept twice, by name
        QStringList notes;     // what could not be taken, and why
        // One German paragraph for the status line, the message box and the terminal.
        QString summary() const;
    };

    CardDavSync(DavClient& client, QUrl url, QChar separator);

    // At most this many cards in one addressbook-multiget.
    void setBatchSize(int cards) { m_batch = cards; }

    Result run(QList<AddressRecord> records, SyncState state, const QDateTime& now, const Progress& progress = {});

private:
    struct Listing;
    bool listChanges(const QUrl& collection, const QString& token, Listing& listing, QString& error);
    bool fetch(const QUrl& collection, const QStringList& hrefs, QHash<QString, QPair<QString, QByteArray>>& cards,
               QString& error, const Progress& progress);

    DavClient& m_client;
    QUrl m_url;
    QChar m_separator;
    int m_batch = 50;
};
