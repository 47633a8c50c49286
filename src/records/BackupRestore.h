#pragma once

#include <QString>

#include <functional>

class UserPrompts;

// The user's own copies of the database file: copy it away, or copy such a copy back over it. Both
// work on the file alone, never on the records in memory.
class BackupRestore
{
public:
    using StatusSink = std::function<void(const QString&)>;

    BackupRestore(QString databasePath, QString suggestionFolder, UserPrompts& prompts, StatusSink status);

    // The file dialogs suggest the folder followed by the database's file name.
    QString suggestion() const;

    void backup();

    enum class RestoreOutcome
    {
        Unchanged,
        Restored
    };
    // Restored means the file was replaced and the program must end without saving the old list.
    RestoreOutcome restore();

private:
    QString m_database;
    QString m_folder;
    UserPrompts& m_prompts;
    StatusSink m_status;
};
