/*
 * Synchronises the address records both ways with one CardDAV address book. discover finds the
 * book from a server, account or book address. run lists the server's changes with listChanges and
 * downloads the changed cards with fetch. It then settles each card known from the last sync
 * against the local records, matched by UID and a record checksum kept in SyncState. Last, it
 * uploads and deletes with If-Match or If-None-Match, so that a server change made in between is
 * refused instead of overwritten. Rows deleted here are only dropped by compact at the end, so row
 * numbers stay valid throughout; the returned state holds hrefs, ETags, card texts and the sync
 * token for the next run.
 */
#include "CardDavSync.h"

#include "CardIdentity.h"
#include "CardMerge.h"
#include "DavResponse.h"
#include "output/VCardReader.h"
#include "output/VCardWriter.h"
#include "records/FieldCatalog.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

QByteArray xmlText(const QString& text)
{
    // hrefs and sync tokens go into XML element text, where &, < and > must be escaped.
    return text.toHtmlEscaped().toUtf8();
}

// Servers write an href as a path or a whole URL, percent-encoded as they like: compared by the path it
// names.
QString hrefKey(const QUrl& collection, const QString& href)
{
    return collection.resolved(QUrl(href)).path(QUrl::FullyDecoded);
}

QString displayName(const AddressRecord& record)
{
    const QString name = (record.field(Field::Vorname) + u' ' + record.field(Field::NachnameFirma)).trimmed();
    // Used in conflict and warning texts; a record with neither first nor last name gets a
    // placeholder.
    return name.isEmpty() ? QStringLiteral("(ohne Namen)") : name;
}

bool isBlank(const AddressRecord& record)
{
    // True only when every field is empty, like the blank line a new database starts with.
    const auto fields = record.fieldViews();
    return std::all_of(fields.begin(), fields.end(), [](QStringView field) { return field.isEmpty(); });
}

bool sameFields(const AddressRecord& a, const AddressRecord& b)
{
    // Decides whether the server's version differs from the local one, field by field.
    return a.fieldViews() == b.fieldViews();
}

DavClient::Headers depth(const char* value)
{
    // Depth 0 asks about the resource alone, depth 1 about it and its direct members.
    return {{QByteArrayLiteral("Depth"), QByteArray(value)}};
}

QByteArray propfindBody(const QByteArray& props)
{
    // Both the DAV: and the CardDAV namespaces are declared, so the props can use d: and c:
    // elements.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>") +
           props + QByteArrayLiteral("</d:prop></d:propfind>");
}

} // namespace

// --- Finding the address book ---------------------------------------------------------------------------

CardDavSync::Discovery CardDavSync::discover(DavClient& client, const QUrl& url)
{
    Discovery result;
    const QByteArray props = QByteArrayLiteral("<d:resourcetype/><d:displayname/><d:current-user-principal/>"
                                               "<c:addressbook-home-set/>");
    auto propfind = [&](const QUrl& at, const char* depthValue) {
        return client.send(QByteArrayLiteral("PROPFIND"), at, propfindBody(props), depth(depthValue));
    };
    auto books = [&](const DavClient::Response& response) {
        const DavResponse::MultiStatus status = DavResponse::parse(response.body);
        for (const DavResponse::Entry& entry : status.entries) {
            if (entry.isAddressBook) {
                const QUrl bookUrl = response.url.resolved(QUrl(entry.href));
                result.books.append(
                    {bookUrl, entry.displayName.isEmpty() ? bookUrl.path().section(u'/', -2, -2) : entry.displayName});
            }
        }
    };

    // Depth 0 first: the address given may itself be an address book, a principal or a home set.
    DavClient::Response first = propfind(url, "0");
    // Only a bare server address (empty path or "/") that answered without a transport error but
    // without a 207 is retried at /.well-known/carddav; the retry's answer replaces the first.
    if (first.error.isEmpty() && first.status != 207 && (url.path().isEmpty() || url.path() == u"/")) {
        // A server's root: where the account lives, it says under this well-known address.
        first = propfind(url.resolved(QUrl(QStringLiteral("/.well-known/carddav"))), "0");
    }
    if (first.status != 207) {
        // A transport error or a status of 400 and up gets the client's description; any other
        // non-207 answer means there is no CardDAV server at the address.
        result.error = !first.error.isEmpty() || first.status >= 400
                           ? DavClient::describe(first)
                           : QStringLiteral("Unter %1 ist kein CardDAV-Server.").arg(url.toDisplayString());
        return result;
    }
    const DavResponse::MultiStatus here = DavResponse::parse(first.body);
    // A 207 that cannot be parsed, or that lists nothing, is reported with the parser's reason.
    if (!here.valid || here.entries.isEmpty()) {
        result.error =
            QStringLiteral("Der Server unter %1 antwortet unverständlich: %2").arg(url.toDisplayString(), here.error);
        return result;
    }
    const DavResponse::Entry& self = here.entries.first();
    // The address is a book itself: books() takes it from this same answer and no listing follows.
    if (self.isAddressBook) {
        books(first);
        return result;
    }

    QUrl home;
    // The home set given here wins; without one, the current-user principal is asked for its home.
    // If the principal's answer has no home but is no error either, home stays empty and the first
    // address is listed.
    if (!self.addressBookHome.isEmpty()) {
        home = first.url.resolved(QUrl(self.addressBookHome));
    } else if (!self.currentUserPrincipal.isEmpty()) {
        const QUrl principal = first.url.resolved(QUrl(self.currentUserPrincipal));
        const DavClient::Response answer = propfind(principal, "0");
        const DavResponse::MultiStatus found = DavResponse::parse(answer.body);
        if (answer.status == 207 && !found.entries.isEmpty() && !found.entries.first().addressBookHome.isEmpty())
            home = answer.url.resolved(QUrl(found.entries.first().addressBookHome));
        else if (!answer.error.isEmpty() || answer.status >= 400) {
            result.error = DavClient::describe(answer);
            return result;
        }
    }
    // Without a home the address given may hold the books itself.
    const DavClient::Response listing = propfind(home.isEmpty() ? first.url : home, "1");
    if (listing.status != 207) {
        result.error = DavClient::describe(listing);
        return result;
    }
    books(listing);
    // A successful listing without any address book is still a failure for the caller.
    if (result.books.isEmpty())
        result.error = QStringLiteral("Der Server kennt für dieses Konto kein Adressbuch.");
    return result;
}

// --- Sync ------------------------------------------------------------------------------------------------

struct CardDavSync::Listing
{
    QHash<QString, QPair<QString, QString>> changed; // key -> (href, etag): every card when full
    QSet<QString> removed;                           // keys
    // The token to send next time; left empty by the PROPFIND fallback.
    QString token;
    // When full, changed holds every card on the server, so a known card missing from it is gone;
    // otherwise changed and removed are only the differences since the token.
    bool full = false;
};

CardDavSync::CardDavSync(DavClient& client, QUrl url, QChar separator)
    : m_client(client), m_url(std::move(url)), m_separator(separator)
{
}

// Tries sync-collection with the stored token, then with an empty token for the whole book, then a
// depth 1 PROPFIND. A transport error, a 401 or an unparseable 207 ends the attempt at once; any
// other non-207 answer moves on to the next way.
bool CardDavSync::listChanges(const QUrl& collection, const QString& token, Listing& listing, QString& error)
{
    const QString self = collection.path(QUrl::FullyDecoded);
    auto take = [&](const DavResponse::MultiStatus& status, const QUrl& base) {
        for (const DavResponse::Entry& entry : status.entries) {
            const QString key = hrefKey(base, entry.href);
            // The collection itself and nested collections are not cards.
            if (key == self || entry.isCollection)
                continue;
            // In a sync report a member with status 404 was removed since the token.
            if (entry.status == 404)
                listing.removed.insert(key);
            else if (entry.status >= 200 && entry.status < 300)
                listing.changed.insert(key, {entry.href, entry.etag});
        }
    };

    // Without a stored token only the empty one is tried.
    for (const QString& from : token.isEmpty() ? QStringList{QString()} : QStringList{token, QString()}) {
        const QByteArray body =
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:sync-collection xmlns:d=\"DAV:\">"
                              "<d:sync-token>") +
            xmlText(from) +
            QByteArrayLiteral("</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                              "</d:sync-collection>");
        const DavClient::Response response = m_client.send(QByteArrayLiteral("REPORT"), collection, body, depth("0"));
        if (!response.error.isEmpty()) {
            error = response.error;
            return false;
        }
        if (response.status == 401) {
            error = DavClient::describe(response);
            return false;
        }
        if (response.status != 207)
            continue; // an old token, or no sync-collection: the full list instead
        const DavResponse::MultiStatus status = DavResponse::parse(response.body);
        if (!status.valid) {
            error = status.error;
            return false;
        }
        // listing is reset only once an answer is accepted, so every listing run uses stems from a
        // single answer.
        listing = {};
        // An empty token makes the report list the whole book, which lets run treat missing cards
        // as deleted.
        listing.full = from.isEmpty();
        listing.token = status.syncToken;
        take(status, response.url);
        return true;
    }

    // No sync-collection: every card with its ETag.
    const DavClient::Response response =
        m_client.send(QByteArrayLiteral("PROPFIND"), collection,
                      propfindBody(QByteArrayLiteral("<d:getetag/><d:resourcetype/>")), depth("1"));
    // Unlike the REPORT attempts, any non-207 answer here is an error.
    if (response.status != 207) {
        error = DavClient::describe(response);
        return false;
    }
    const DavResponse::MultiStatus status = DavResponse::parse(response.body);
    if (!status.valid) {
        error = status.error;
        return false;
    }
    listing = {};
    listing.full = true;
    take(status, response.url);
    return true;
}

// Downloads cards in batches of m_batch with addressbook-multiget, reporting progress before each
// batch, into cards as key to (ETag, vCard text). Only entries with address data and a 2xx status
// are kept, so a card the server no longer has is simply missing from cards, which run reads as
// deleted in the meantime.
bool CardDavSync::fetch(const QUrl& collection, const QStringList& hrefs,
                        QHash<QString, QPair<QString, QByteArray>>& cards, QString& error, const Progress& progress)
{
    // With 250 hrefs and a batch of 100, three requests cover 0–99, 100–199 and 200–249; mid
    // shortens the last batch.
    for (qsizetype start = 0; start < hrefs.size(); start += m_batch) {
        if (progress)
            progress(QStringLiteral("Karten werden geladen"), int(start), int(hrefs.size()));
        const QStringList batch = hrefs.mid(start, m_batch);
        QByteArray body = QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<c:addressbook-multiget xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop><d:getetag/><c:address-data/></d:prop>");
        for (const QString& href : batch)
            body += QByteArrayLiteral("<d:href>") + xmlText(href) + QByteArrayLiteral("</d:href>");
        body += QByteArrayLiteral("</c:addressbook-multiget>");
        const DavClient::Response response = m_client.send(QByteArrayLiteral("REPORT"), collection, body, depth("1"));
        if (!response.error.isEmpty()) {
            error = response.error;
            return false;
        }
        if (response.status == 207) {
            const DavResponse::MultiStatus status = DavResponse::parse(response.body);
            if (!status.valid) {
                error = status.error;
                return false;
            }
            for (const DavResponse::Entry& entry : status.entries) {
                if (entry.hasAddressData && entry.status >= 200 && entry.status < 300)
                    cards.insert(hrefKey(response.url, entry.href), {entry.etag, entry.addressData});
            }
            continue;
        }
        // No multiget: one card at a time.
        for (const QString& href : batch) {
            // Any non-207 answer to the multiget, not only a refusal, falls back to one GET per
            // card; a 404 card is skipped as gone.
            const DavClient::Response card = m_client.send(QByteArrayLiteral("GET"), collection.resolved(QUrl(href)));
            if (card.status == 404)
                continue;
            if (!card.ok()) {
                error = DavClient::describe(card);
                return false;
            }
            cards.insert(hrefKey(collection, href), {card.etag, card.body});
        }
    }
    return true;
}

// One message of several lines: the outcome, the counts, one line per conflict, then the notes.
QString CardDavSync::Result::summary() const
{
    QStringList parts;
    switch (outcome) {
    case Outcome::Failed:
        parts << QStringLiteral("Abgleich mit dem CardDAV-Server fehlgeschlagen: %1").arg(error);
        break;
    case Outcome::Cancelled:
        parts << QStringLiteral("Abgleich mit dem CardDAV-Server abgebrochen.");
        break;
    default:
        parts << QStringLiteral("Abgleich mit dem CardDAV-Server beendet%1.")
                     .arg(bookName.isEmpty() ? QString() : QStringLiteral(" (Adressbuch \"%1\")").arg(bookName));
    }
    // A failed or cancelled run that moved nothing gets no count line; Synced and ConflictsKept
    // always show it, even with all counts zero.
    if (uploaded || downloaded || deletedHere || deletedThere || outcome == Outcome::Synced ||
        outcome == Outcome::ConflictsKept)
        parts << QStringLiteral("%1 hochgeladen, %2 übernommen, %3 hier gelöscht, %4 auf dem Server gelöscht.")
                     .arg(uploaded)
                     .arg(downloaded)
                     .arg(deletedHere)
                     .arg(deletedThere);
    for (const QString& name : conflicts)
        parts << QStringLiteral("Konflikt: \"%1\" wurde auf beiden Seiten geändert; die Fassung des Servers gilt, "
                                "Ihre Fassung ist als zweiter Datensatz erhalten.")
                     .arg(name);
    parts += notes;
    return parts.join(u'\n');
}

// Works on the records and state passed in by value and returns them in result; on failure, fail
// still compacts and returns them as they stand at that point, with the outcome and error set.
CardDavSync::Result CardDavSync::run(QList<AddressRecord> records, SyncState state, const QDateTime& now,
                                     const Progress& progress)
{
    Result result;
    QList<bool> removed; // by row: the records a deletion on the server takes away
    // Drops the rows marked in removed in one pass, after all row numbers have been used; rows
    // beyond the end of removed are kept.
    auto compact = [&] {
        QList<AddressRecord> kept;
        kept.reserve(result.records.size());
        for (qsizetype row = 0; row < result.records.size(); ++row) {
            if (row >= removed.size() || !removed[row])
                kept.append(std::move(result.records[row]));
        }
        result.records = std::move(kept);
        removed.clear();
    };
    auto step = [&](const QString& text, int done = 0, int total = 0) {
        if (progress)
            progress(text, done, total);
    };
    auto fail = [&](const QString& error) {
        // A failure caused by cancelling is reported as Cancelled, not Failed.
        result.outcome = m_client.cancelled() ? Result::Outcome::Cancelled : Result::Outcome::Failed;
        result.error = error;
        compact();
        return result;
    };
    result.records = std::move(records);
    result.state = std::move(state);

    step(QStringLiteral("Adressbuch wird gesucht"));
    const Discovery discovery = discover(m_client, m_url);
    if (discovery.books.isEmpty())
        return fail(discovery.error);
    // Only the first book found is synced.
    const QUrl collection = discovery.books.first().url;
    result.bookName = discovery.books.first().name;
    SyncState& known = result.state;
    // The state belongs to one collection address; for another book nothing is taken as known or
    // as deleted.
    if (known.collection != collection.toString()) {
        // Another address book: what was known of the last one says nothing here.
        known = SyncState();
        known.collection = collection.toString();
    }

    step(QStringLiteral("Änderungen auf dem Server werden ermittelt"));
    Listing listing;
    QString error;
    if (!listChanges(collection, known.syncToken, listing, error))
        return fail(error);

    if (listing.full && listing.changed.isEmpty() && !known.cards.isEmpty()) {
        // An address book emptied or made anew under the same address (a reset on the server) would
        // otherwise delete every record here: the records go up again instead.
        result.notes << QStringLiteral("Das Adressbuch auf dem Server ist leer. Die Datensätze werden neu "
                                       "hochgeladen, nicht hier gelöscht.");
        // Keeping the address but dropping the cards and token makes every record look new, so all
        // go up with If-None-Match.
        const QString collectionUrl = known.collection;
        known = SyncState();
        known.collection = collectionUrl;
    }

    // Which card each known UID is, by href.
    QHash<QString, QString> uidByKey;
    // Keyed the same way as the listing, so a known card is found whatever form of href the server
    // reports.
    for (auto it = known.cards.cbegin(); it != known.cards.cend(); ++it)
        uidByKey.insert(hrefKey(collection, it->href), it.key());
    // What the server holds now: key -> (href, etag).
    QHash<QString, QPair<QString, QString>> server;
    // A full listing is the server's whole content; an incremental one is laid over the cards
    // known from last time, with changes overwriting and removals dropping out.
    if (listing.full) {
        server = listing.changed;
    } else {
        for (auto it = known.cards.cbegin(); it != known.cards.cend(); ++it)
            server.insert(hrefKey(collection, it->href), {it->href, it->etag});
        for (auto it = listing.changed.cbegin(); it != listing.changed.cend(); ++it)
            server.insert(it.key(), it.value());
        for (const QString& key : std::as_const(listing.removed))
            server.remove(key);
    }
    QStringList toFetch;
    for (auto it = server.cbegin(); it != server.cend(); ++it) {
        const QString uid = uidByKey.value(it.key());
        // Downloaded: cards not known by key, cards listed without an ETag, and cards whose ETag
        // differs from the one stored for their UID; an unchanged known card is not fetched.
        if (uid.isEmpty() || it->second.isEmpty() || known.cards.value(uid).etag != it->second)
            toFetch.append(it->first);
    }
    // Sorted by href, so the requests go out in a repeatable order.
    std::sort(toFetch.begin(), toFetch.end());
    QHash<QString, QPair<QString, QByteArray>> fetched; // key -> (etag, text)
    if (!fetch(collection, toFetch, fetched, error, progress))
        return fail(error);
    for (const QString& href : std::as_const(toFetch)) {
        // Gone between the listing and the fetch.
        if (!fetched.contains(hrefKey(collection, href)))
            server.remove(hrefKey(collection, href));
    }

    step(QStringLiteral("Änderungen werden abgeglichen"));
    QList<AddressRecord>& list = result.records;
    // removed runs parallel to list: every append to list below also appends false here, keeping
    // the indexes aligned.
    removed.fill(false, list.size());
    QHash<QString, int> rowByUid;
    for (int row = 0; row < list.size(); ++row) {
        const QString uid = CardIdentity::uid(list[row]);
        if (uid.isEmpty())
            continue;
        if (rowByUid.contains(uid)) {
            // A copy made outside the program (or by an older one) shares the UID: it becomes a card of its own.
            list[row] = CardIdentity::withUid(list[row], QString(), m_separator);
            result.recordsChanged = true;
            continue;
        }
        rowByUid.insert(uid, row);
    }
    // Cleared when a fetched card cannot be read into a record; the sync token is then not kept.
    bool everythingTaken = true;

    struct Put
    {
        QString uid;
        int row;
        QString href;
        QString ifMatch; // empty: If-None-Match: *, a new card
        // The card text last synced, which CardMerge writes the record into; empty for new cards,
        // which are written afresh.
        std::optional<VCardReader::Card> base;
    };
    struct Delete
    {
        QString uid;
        QString href;
        QString etag;
    };
    QList<Put> puts;
    QList<Delete> deletes;
    // A card the server does not hold: named after its UID, and refused by the server if it is there after all.
    auto putNew = [&puts](const QString& uid, int row) {
        // The href is the UID plus .vcf; it is percent-encoded only when sent.
        puts.append({uid, row, uid + QStringLiteral(".vcf"), QString(), std::nullopt});
    };

    // Reads a fetched card; a refused one adds a note naming its href and clears everythingTaken.
    auto serverRecord = [&](const QString& key, VCardReader::Card& card) -> bool {
        card = VCardReader::readCard(fetched.value(key).second, m_separator);
        if (card.record)
            return true;
        result.notes << QStringLiteral("Karte %1 nicht übernommen: %2").arg(server.value(key).first, card.refusal);
        everythingTaken = false;
        return false;
    };
    // Stores the card's href, ETag and text with the checksum of the local record as it now
    // stands, so the next run sees the record as unchanged.
    auto remember = [&](const QString& uid, const QString& key, const AddressRecord& record) {
        known.cards.insert(uid, {server.value(key).first, fetched.value(key).first, fetched.value(key).second,
                                 SyncState::recordSum(record)});
    };
    auto conflictCopy = [&](const AddressRecord local) { // a copy: the append below may move the list
        AddressRecord copy = CardIdentity::withUid(local, QString(), m_separator);
        // Without its UID the copy later goes up as a new card; the conflict mark is added to the
        // note field after any note already there.
        const QString mark = QStringLiteral("Konflikt vom %1").arg(now.toString(u"dd.MM.yyyy HH:mm"));
        const QString note = copy.field(Field::Sonstiges);
        copy.setField(Field::Sonstiges, note.isEmpty() ? mark : note + VCardWriter::kNoteLineBreak + mark);
        list.append(copy);
        removed.append(false);
        result.conflicts << displayName(local);
    };
    // Draws UIDs until one is used neither in the state nor by a record.
    auto newUidFor = [&](int row) {
        QString uid;
        do
            uid = CardIdentity::newUid();
        while (known.cards.contains(uid) || rowByUid.contains(uid));
        list[row] = CardIdentity::withUid(list[row], uid, m_separator);
        rowByUid.insert(uid, row);
        result.recordsChanged = true;
        putNew(uid, row);
    };
    QList<int> newRows; // records without a UID: new cards, given their UID at the end

    // The cards both sides knew at the last sync.
    const QStringList knownUids = known.cards.keys();
    // Each UID from the last sync falls into one case: gone on both sides (forgotten); gone on the
    // server (deleted here unless changed here); gone here (restored if changed on the server,
    // else deleted there); changed on the server (taken, with a conflict copy if also changed
    // here); or changed only here (uploaded against its old ETag).
    for (const QString& uid : knownUids) {
        const SyncState::Card was = known.cards.value(uid);
        const QString key = hrefKey(collection, was.href);
        const bool onServer = server.contains(key);
        // Only cards whose ETag moved were fetched, so being in fetched means the server changed
        // the card.
        const bool serverChanged = onServer && fetched.contains(key);
        const int row = rowByUid.value(uid, -1);
        // Compared with the checksum stored at the last sync.
        const bool localChanged = row >= 0 && SyncState::recordSum(list[row]) != was.recordSum;
        if (!onServer && row < 0) {
            known.cards.remove(uid);
        } else if (!onServer) {
            if (localChanged) { // changed here, deleted there: it goes up again
                known.cards.remove(uid);
                // Its old href is gone, so it goes up as a new card under its UID.
                putNew(uid, row);
            } else {
                removed[row] = true;
                known.cards.remove(uid);
                ++result.deletedHere;
                result.recordsChanged = true;
            }
        } else if (row < 0) {
            if (serverChanged) { // deleted here, changed there: it comes back
                VCardReader::Card card;
                if (serverRecord(key, card)) {
                    list.append(CardIdentity::withUid(*card.record, uid, m_separator));
                    removed.append(false);
                    rowByUid.insert(uid, int(list.size() - 1));
                    remember(uid, key, list.last());
                    ++result.downloaded;
                    result.recordsChanged = true;
                }
            } else {
                // The ETag from the last sync makes the DELETE fail with 412 if the server changed
                // the card since.
                deletes.append({uid, was.href, was.etag});
            }
        } else if (serverChanged) {
            VCardReader::Card card;
            if (!serverRecord(key, card))
                continue;
            // Built from the card's fields and this record's fieldsBeyond(), so only the card's
            // fields are compared and replaced.
            const AddressRecord theirs(card.record->fields(), list[row].fieldsBeyond());
            // Changed on both sides with different results: the local version survives as a
            // separate record before the server's replaces it; equal results need no copy.
            if (localChanged && !sameFields(theirs, list[row]))
                conflictCopy(list[row]);
            if (!sameFields(theirs, list[row])) {
                list[row] = theirs;
                ++result.downloaded;
                result.recordsChanged = true;
            }
            // Remembered even when nothing changed here, so the new ETag is the base next time.
            remember(uid, key, list[row]);
        } else if (localChanged) {
            puts.append({uid, row, was.href, was.etag, VCardReader::readCard(was.text, m_separator)});
        }
    }

    // Cards new to this address book.
    for (auto it = fetched.cbegin(); it != fetched.cend(); ++it) {
        // Cards already settled as known ones above are skipped.
        if (uidByKey.contains(it.key()) && known.cards.contains(uidByKey.value(it.key())))
            continue;
        VCardReader::Card card;
        if (!serverRecord(it.key(), card))
            continue;
        // A card without a UID is known by its href; so is a second card whose UID the state
        // already holds.
        QString uid = card.uid.isEmpty() ? server.value(it.key()).first : card.uid;
        if (known.cards.contains(uid)) // two cards of one UID: the second by its address
            uid = server.value(it.key()).first;
        const int row = rowByUid.value(uid, -1);
        const AddressRecord theirs = row >= 0 ? AddressRecord(card.record->fields(), list[row].fieldsBeyond())
                                              : CardIdentity::withUid(*card.record, uid, m_separator);
        if (row >= 0) {
            // Known here by its UID but not from a sync with this book (another book, or a lost state).
            if (!sameFields(theirs, list[row])) {
                // The differing local record is kept as a conflict copy, and the server's version
                // takes its place.
                conflictCopy(list[row]);
                list[row] = theirs;
                ++result.downloaded;
                result.recordsChanged = true;
            }
        } else {
            list.append(theirs);
            removed.append(false);
            rowByUid.insert(uid, int(list.size() - 1));
            ++result.downloaded;
            result.recordsChanged = true;
        }
        // Both branches have entered the UID in rowByUid, so this finds the row just written.
        remember(uid, it.key(), list[rowByUid.value(uid)]);
    }

    // Records new to the server.
    QSet<QString> queued; // UIDs already going up
    for (const Put& put : std::as_const(puts))
        queued.insert(put.uid);
    for (int row = 0; row < list.size(); ++row) {
        // The empty line a new database starts with is no contact.
        if (removed[row] || isBlank(list[row]))
            continue;
        const QString uid = CardIdentity::uid(list[row]);
        // Records without a UID, conflict copies among them, get theirs only after the loop.
        if (uid.isEmpty())
            newRows.append(row); // conflict copies among them
        else if (!known.cards.contains(uid) && !queued.contains(uid))
            putNew(uid, row);
    }
    for (const int row : std::as_const(newRows))
        newUidFor(row);
    // Only a token whose changes were all taken; else a full listing next time offers a refused card again.
    known.syncToken = everythingTaken ? listing.token : QString();

    // Up to the server, each change naming the version it replaces.
    const int total = int(puts.size() + deletes.size());
    int done = 0;
    for (const Put& put : std::as_const(puts)) {
        step(QStringLiteral("Karten werden hochgeladen"), done++, total);
        const AddressRecord& record = list[put.row];
        // With a base, the record is merged into the last synced card text; a new card is written
        // as vCard 3.0 under its UID.
        const QByteArray text = put.base ? CardMerge::merged(*put.base, record, put.uid, m_separator)
                                         : VCardWriter::cardWithUid(record, VCardWriter::Version::V3_0, put.uid);
        DavClient::Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/vcard; charset=utf-8")}};
        // If-None-Match: * only creates, If-Match only replaces that version; either gets 412 on a
        // mismatch.
        if (put.ifMatch.isEmpty())
            headers.append({QByteArrayLiteral("If-None-Match"), QByteArrayLiteral("*")});
        else
            headers.append({QByteArrayLiteral("If-Match"), put.ifMatch.toLatin1()});
        // A new href is built from the UID and percent-encoded here, with @ left as it is; a known
        // href comes from the server already encoded.
        const QUrl target = put.ifMatch.isEmpty()
                                ? collection.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(put.href, "@"))))
                                : collection.resolved(QUrl(put.href));
        DavClient::Response response = m_client.send(QByteArrayLiteral("PUT"), target, text, headers);
        QByteArray stored = text;
        if (response.status == 412) {
            // Qt sends a request again when the connection broke under its answer: the server may hold this
            // very card from the first attempt.
            const DavClient::Response there = m_client.send(QByteArrayLiteral("GET"), target);
            const VCardReader::Card theirs = VCardReader::readCard(there.body, m_separator);
            const VCardReader::Card ours = VCardReader::readCard(text, m_separator);
            // Same UID and same fields: the 412 came from this upload's own earlier attempt, and
            // the server's copy counts as the upload.
            if (there.ok() && theirs.record && ours.record && theirs.uid == ours.uid &&
                sameFields(*theirs.record, *ours.record)) {
                response = there;
                stored = there.body;
            }
        }
        // A genuine conflict: this card's state is left as it was, so the next run sees the
        // server's change.
        if (response.status == 412) {
            result.notes << QStringLiteral("\"%1\" wurde während des Abgleichs auf dem Server geändert; der nächste "
                                           "Abgleich gleicht es ab.")
                                .arg(displayName(record));
            continue;
        }
        // Any other failure ends the run; uploads done so far are already in the state.
        if (!response.ok())
            return fail(DavClient::describe(response));
        QString etag = response.etag;
        if (etag.isEmpty()) {
            // The server changed the card on the way in (or does not say): its own version is the base.
            const DavClient::Response card = m_client.send(QByteArrayLiteral("GET"), target);
            if (!card.ok())
                return fail(DavClient::describe(card));
            etag = card.etag;
            stored = card.body;
        }
        // The href is stored as the encoded path of the target; hrefKey decodes it for
        // comparisons.
        known.cards.insert(put.uid, {target.path(QUrl::FullyEncoded), etag, stored, SyncState::recordSum(record)});
        ++result.uploaded;
    }
    for (const Delete& deletion : std::as_const(deletes)) {
        step(QStringLiteral("Karten werden auf dem Server gelöscht"), done++, total);
        const DavClient::Response response =
            m_client.send(QByteArrayLiteral("DELETE"), collection.resolved(QUrl(deletion.href)), {},
                          {{QByteArrayLiteral("If-Match"), deletion.etag.toLatin1()}});
        if (response.status == 412) {
            result.notes << QStringLiteral("Eine hier gelöschte Karte wurde während des Abgleichs auf dem Server "
                                           "geändert; der nächste Abgleich holt sie zurück.");
            continue;
        }
        // A 404 means the card is already gone, which counts as deleted.
        if (response.status != 404 && !response.ok())
            return fail(DavClient::describe(response));
        known.cards.remove(deletion.uid);
        ++result.deletedThere;
    }

    // The token from before the writes would report them as news next time, and one that a server makes of
    // the content (Radicale's) cannot tell this book from an emptied one. The token after them is taken
    // when they are all the news it reports.
    if (!known.syncToken.isEmpty() && total > 0) {
        step(QStringLiteral("Änderungen auf dem Server werden ermittelt"));
        Listing after;
        QString ignored;
        // Only an incremental answer is used; if this listing fails, the earlier token stays.
        if (listChanges(collection, known.syncToken, after, ignored) && !after.full && !after.token.isEmpty()) {
            QHash<QString, QString> etagByKey;
            for (const SyncState::Card& card : std::as_const(known.cards))
                etagByKey.insert(hrefKey(collection, card.href), card.etag);
            // Taken only when every reported change matches a card with the ETag just stored and
            // no reported removal hits a known card.
            const bool onlyOurs = std::all_of(after.changed.cbegin(), after.changed.cend(),
                                              [&](const QPair<QString, QString>& card) {
                                                  const QString key = hrefKey(collection, card.first);
                                                  return etagByKey.contains(key) && etagByKey.value(key) == card.second;
                                              }) &&
                                  std::none_of(after.removed.cbegin(), after.removed.cend(),
                                               [&](const QString& key) { return etagByKey.contains(key); });
            if (onlyOurs)
                known.syncToken = after.token;
        }
    }

    // Rows deleted here are dropped only now, after all row numbers have been used.
    compact();
    if (!result.conflicts.isEmpty())
        result.outcome = Result::Outcome::ConflictsKept;
    return result;
}
