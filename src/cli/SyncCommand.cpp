/*
 * Syncs the address book with the CardDAV server from config.ini without a window. The server URL
 * is checked first. Then the data folder is locked, the database is created if missing and loaded,
 * and the stored sync state is read. CardDavSync then runs over the loaded records.
 * AddressBookSync::commit stores the result before the outcome is judged, so even a failed or
 * cancelled run keeps what it did. A failed or cancelled run prints its summary to stderr with
 * status 2; conflicts kept give 1, anything else 0.
 */
#include "SyncCommand.h"

#include "TerminalData.h"
#include "app/AddressBook.h"
#include "app/AddressBookSync.h"

#include <QDir>

namespace SyncCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gleicht das Adressbuch mit dem CardDAV-Server der config.ini ab (Abschnitt CardDAV),\n"
                       "mit den üblichen Sicherungskopien, wenn sich Datensätze ändern.\n"
                       "Rückgabewert 0: abgeglichen, 1: abgeglichen, Konflikte als zweite Datensätze\n"
                       "erhalten, 2: Fehler."));
    if (const auto status = TerminalData::parse(parser, QStringLiteral("sync"), arguments, out, err))
        return *status;
    auto data = TerminalData::loadSettings(parser, programDirectory, err);
    if (!data)
        return 2;
    QString error;
    // The URL is checked before the folder is locked, so a bad CardDAV section fails without
    // touching the database.
    const auto url = AddressBookSync::serverUrl(data->settings.cardDav, &error);
    if (!url) {
        err << error << Qt::endl;
        return 2;
    }

    AddressBook book;
    book.setLocation(data->paths);
    book.setSettings(data->settings);
    // A window open on the same address book would overwrite the synced records at its next save.
    if (book.lockFolder(5000) == FolderLock::Result::HeldElsewhere) {
        err << "Das Adressbuch im Ordner " << QDir::toNativeSeparators(data->paths.dataDirectory) << " ist geöffnet ("
            << book.lockHolder() << "). Bitte gleichen Sie es dort ab oder schließen Sie es." << Qt::endl;
        return 2;
    }
    const QString database = book.store().paths().database;
    // A second device starts with an empty address book, made as the window makes it.
    if (!book.store().exists() && !book.store().create(&error)) {
        err << "Die Datenbank-Datei " << database << " kann nicht angelegt werden: " << error << Qt::endl;
        return 2;
    }
    if (book.load(&error, RecordListModel::SearchTexts::Skip) == AddressBook::LoadResult::Unreadable) {
        err << "Die Datenbank-Datei " << database << " kann nicht gelesen werden: " << error << Qt::endl;
        return 2;
    }
    // A state that cannot be loaded stops the command before the sync runs.
    const auto state = SyncState::load(AddressBookSync::statePath(book), &error);
    if (!state) {
        err << error << Qt::endl;
        return 2;
    }

    DavClient client(AddressBookSync::clientOptions(data->settings.cardDav));
    CardDavSync sync(client, *url, data->settings.separator);
    CardDavSync::Result result = sync.run(book.records().records(), *state, QDateTime::currentDateTime());
    // Outcome and summary are copied before result is handed to commit.
    const CardDavSync::Result::Outcome outcome = result.outcome;
    const QString summary = result.summary();
    // What was done before a failure is done on the server too: it is kept here as well.
    if (!AddressBookSync::commit(book, result, &error)) {
        err << summary << Qt::endl << "Das Ergebnis kann nicht gespeichert werden: " << error << Qt::endl;
        return 2;
    }
    if (outcome == CardDavSync::Result::Outcome::Failed || outcome == CardDavSync::Result::Outcome::Cancelled) {
        err << summary << Qt::endl;
        return 2;
    }
    out << summary << Qt::endl;
    return outcome == CardDavSync::Result::Outcome::ConflictsKept ? 1 : 0;
}

} // namespace SyncCommand
