/*
 * Stores the state left by the last sync as a UTF-8 JSON object: a format number, the collection,
 * the sync token, and one object per card keyed by UID. Each card object holds its href, ETag,
 * card text and record digest. load() treats a missing file as a fresh, empty state. It refuses an
 * unreadable file, and it refuses any document that is not an object with format 1. save() writes
 * the whole state again through an atomic write.
 */
#include "SyncState.h"

#include "platform/TextFile.h"
#include "records/AddressRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The file is ours alone and holds the servers' cards, which are UTF-8 and may hold any character: JSON in
// UTF-8, not the Windows-1252 of the files other programs read.
constexpr int kFormat = 1;

} // namespace

QString SyncState::fileName()
{
    return QStringLiteral("carddav-abgleich.json");
}

std::optional<SyncState> SyncState::load(const QString& path, QString* error)
{
    SyncState state;
    if (!QFile::exists(path))
        return state;
    const std::optional<QByteArray> bytes = TextFile::readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    // document.object() returns an empty object for anything that is not an object, so root can be
    // built before the checks below.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    const QJsonObject root = document.object();
    // A missing "format" reads as 0, so a JSON file without one is refused like a file with
    // another format.
    if (document.isNull() || !document.isObject() || root.value(u"format").toInt() != kFormat) {
        if (error)
            *error = QStringLiteral("Die Datei %1 ist beschädigt oder stammt von einer anderen Programmversion. "
                                    "Wenn Sie sie löschen, vergleicht der nächste Abgleich alle Karten neu; "
                                    "dabei geht nichts verloren.")
                         .arg(path);
        return std::nullopt;
    }
    state.collection = root.value(u"collection").toString();
    state.syncToken = root.value(u"syncToken").toString();
    const QJsonObject cards = root.value(u"cards").toObject();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        const QJsonObject card = it.value().toObject();
        // Fields missing from a card read as empty strings. The digest is hex, so it round-trips
        // through Latin-1 unchanged.
        state.cards.insert(it.key(),
                           {card.value(u"href").toString(), card.value(u"etag").toString(),
                            card.value(u"card").toString().toUtf8(), card.value(u"record").toString().toLatin1()});
    }
    return state;
}

bool SyncState::save(const QString& path, QString* error) const
{
    QJsonObject cardObjects;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        QJsonObject card;
        card.insert(QStringLiteral("href"), it->href);
        card.insert(QStringLiteral("etag"), it->etag);
        // The card text is stored as a JSON string, so it has to be valid UTF-8 to survive saving
        // and loading unchanged.
        card.insert(QStringLiteral("card"), QString::fromUtf8(it->text));
        card.insert(QStringLiteral("record"), QString::fromLatin1(it->recordSum));
        cardObjects.insert(it.key(), card);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("collection"), collection);
    root.insert(QStringLiteral("syncToken"), syncToken);
    root.insert(QStringLiteral("cards"), cardObjects);
    return TextFile::writeAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

QByteArray SyncState::recordSum(const AddressRecord& record)
{
    // The digest is SHA-256 over each field's UTF-16 code units, with two zero bytes closing each
    // field. Because of those zero bytes, "ab","" and "a","b" give different sums. The result is
    // 64 hex characters.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QStringView field : record.fieldViews()) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(field.utf16()), field.size() * 2));
        hash.addData(QByteArrayView("\0\0", 2));
    }
    return hash.result().toHex();
}
