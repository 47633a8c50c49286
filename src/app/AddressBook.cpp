#include "AddressBook.h"

#include "platform/FileSystem.h"

AddressBook::AddressBook(QObject* parent) : QObject(parent), m_records(new RecordListModel(this)) {}

AddressBook::~AddressBook() = default;

void AddressBook::setLocation(AppPaths paths)
{
    m_paths = std::move(paths);
}

void AddressBook::setSettings(Settings settings, AppPaths::OldDatabases old)
{
    m_settings = std::move(settings);
    m_store = std::make_unique<DatabaseStore>(m_paths.databaseStorePaths(m_settings, old), m_settings.separator);
}

FolderLock::Result AddressBook::lockFolder(int waitMs)
{
    FileSystem::createPrivateFolder(m_paths.dataDirectory);
    m_lock = std::make_unique<FolderLock>(m_paths.dataDirectory);
    return m_lock->tryLock(waitMs);
}

QString AddressBook::lockHolder() const
{
    return m_lock ? m_lock->holder() : QString();
}

std::optional<QList<AddressRecord>> AddressBook::readRecords(QString* error, const DatabaseFile::Selection& selection)
{
    auto content = m_store->read(error, selection);
    if (!content)
        return std::nullopt;
    return std::move(content->records);
}

AddressBook::LoadResult AddressBook::load(QString* error, RecordListModel::SearchTexts searchTexts)
{
    m_loaded = false;
    // A save killed half-way leaves its temporary file; only the holder of the lock knows it is no
    // other writer's.
    if (m_lock && m_lock->isLocked())
        m_store->removeLeftoverTemporaries();
    m_records->clear();
    emit loadStarted();
    DatabaseFile::Selection everything;
    // Made from the file's bytes while they are read, instead of from the records afterwards.
    everything.searchTexts = searchTexts == RecordListModel::SearchTexts::Make;
    auto content = m_store->read(error, everything);
    if (!content)
        return LoadResult::Unreadable;
    m_records->setRecords(std::move(content->records), searchTexts);
    m_loaded = true;
    setModified(false);
    if (content->wasEmpty)
        return LoadResult::NoRecordYet;
    return m_records->rowCount() == 0 ? LoadResult::OnlyEmptyLines : LoadResult::Loaded;
}

void AddressBook::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool AddressBook::save(QString* error, DatabaseStore::Overwrite overwrite)
{
    if (!m_loaded) {
        // Saving an empty list over a file that could not be read would destroy it.
        if (error)
            *error = QStringLiteral("die Datenbank-Datei wurde nicht eingelesen");
        return false;
    }
    if (!m_store->save(m_records->records(), error, overwrite)) {
        // The records are not in the file, whatever the list counted as before.
        setModified(true);
        return false;
    }
    setModified(false);
    return true;
}
