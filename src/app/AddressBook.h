#pragma once

#include "AppPaths.h"
#include "config/Settings.h"
#include "platform/FolderLock.h"
#include "records/DatabaseStore.h"
#include "records/RecordListModel.h"

#include <QObject>

#include <memory>
#include <optional>

// One address book: where it lives, its settings, its records and the database file they are kept in.
// The window and the commands for terminals both work on it. It asks nobody: where the user has to
// decide, the store says what there is to decide and the caller asks.
class AddressBook final : public QObject
{
    Q_OBJECT

public:
    explicit AddressBook(QObject* parent = nullptr);
    ~AddressBook() override;

    void setLocation(AppPaths paths);
    const AppPaths& paths() const { return m_paths; }

    // The database store follows the settings' file names and separator; an older version's database
    // is looked for only when asked (the window offers to take it over, the terminal does not).
    void setSettings(Settings settings, AppPaths::OldDatabases old = AppPaths::OldDatabases::Ignore);
    const Settings& settings() const { return m_settings; }
    // The settings the configuration dialog edits in place.
    Settings& editableSettings() { return m_settings; }

    RecordListModel& records() const { return *m_records; }
    // The settings are set, so the database's place is known.
    bool isOpen() const { return m_store != nullptr; }
    // Only when open.
    DatabaseStore& store() const { return *m_store; }

    // One writer per address book: takes the data folder's lock, making the folder on a first start.
    FolderLock::Result lockFolder(int waitMs = 0);
    QString lockHolder() const;

    enum class LoadResult
    {
        Loaded,
        NoRecordYet,    // nothing but an older version's header line
        OnlyEmptyLines, // a file of empty lines alone, which no version writes
        Unreadable      // error says why
    };
    // Reads the database into the list, sorted by name.
    LoadResult load(QString* error = nullptr,
                    RecordListModel::SearchTexts searchTexts = RecordListModel::SearchTexts::Make);
    // The file's records in the file's order, without the list: for commands that only read and report,
    // which may ask for the rows and fields they read alone.
    std::optional<QList<AddressRecord>> readRecords(QString* error = nullptr,
                                                    const DatabaseFile::Selection& selection = {});
    // The file has been read; only then may the list be saved over it.
    bool isLoaded() const { return m_loaded; }

    // Whether the list holds changes the file does not.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // Another program wrote the file since it was read.
    bool changedOnDisk() const { return m_store && m_store->changedSinceRead(); }
    bool oldFormatLoaded() const { return m_store && m_store->oldFormatLoaded(); }

    // Rotates the backups and writes the list; afterwards the list counts as unchanged. On failure every
    // file stays as it was, the list counts as changed, and error says why.
    bool save(QString* error = nullptr, DatabaseStore::Overwrite overwrite = DatabaseStore::Overwrite::IfUnchanged);

signals:
    void modifiedChanged(bool modified);
    // Reading the file begins; the list is empty until it ends.
    void loadStarted();

private:
    AppPaths m_paths;
    Settings m_settings;
    RecordListModel* m_records;
    std::unique_ptr<DatabaseStore> m_store;
    std::unique_ptr<FolderLock> m_lock;
    bool m_loaded = false;
    bool m_modified = false;
};
