#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class AddressRecord;

// What the last sync left: for each card the server and this address book both hold, where it lives,
// its version on the server, the card as it was then, and the record as it was then. Kept in a file of
// its own beside the database, so the database file stays as every version of the program reads it.
class SyncState
{
public:
    struct Card
    {
        QString href;         // as the server wrote it
        QString etag;         // the server's version of the card when last synced
        QByteArray text;      // the card as the server held it then
        QByteArray recordSum; // a digest of the record's 30 fields then: whether it changed since
    };

    // The file's name in the data folder.
    static QString fileName();

    // nullopt, with error set, when the file exists but cannot be read; an empty state when it is missing.
    static std::optional<SyncState> load(const QString& path, QString* error = nullptr);
    // Atomically: a crash or a full disk leaves the previous state.
    bool save(const QString& path, QString* error = nullptr) const;

    // The collection the state belongs to; a sync against another one starts afresh.
    QString collection;
    QString syncToken;
    QHash<QString, Card> cards; // by UID

    static QByteArray recordSum(const AddressRecord& record);
};
