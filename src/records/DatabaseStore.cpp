#include "DatabaseStore.h"

#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"

#include <QFileInfo>

DatabaseStore::DatabaseStore(Paths paths, QChar separator, UserPrompts& prompts)
    : m_paths(std::move(paths)), m_separator(separator), m_prompts(prompts)
{
}

DatabaseStore::Availability DatabaseStore::ensureExists(const StatusSink& status)
{
    if (!QFileInfo::exists(m_paths.database)) {
        const QString old = FileSystem::newestExistingFile(m_paths.oldDatabaseCandidates);
        if (!old.isEmpty() &&
            m_prompts.ask(
                QStringLiteral("Es wurde eine Datenbank-Datei des \"Konturas\" gefunden (%1). Diese stammt evt. "
                               "von einer früheren Programmversion. Sollen die Datensätze dieser "
                               "Datenbank-Datei übernommen werden?")
                    .arg(old))) {
            TextFile::copyAtomically(old, m_paths.database);
        }
    }
    if (QFileInfo::exists(m_paths.database))
        return Availability::Ready;

    if (!m_prompts.ask(QStringLiteral("Es existiert noch keine Datenbank-Datei %1. Klicken Sie auf Ja um eine neue "
                                      "Datenbank-Datei zu erstellen.")
                           .arg(m_paths.database))) {
        m_prompts.inform(QStringLiteral("Programm wird beendet!"));
        return Availability::EndProgram;
    }
    return create(status) ? Availability::Ready : Availability::EndProgram;
}

bool DatabaseStore::create(const StatusSink& status)
{
    status(QStringLiteral("Datenbank-Datei %1  wird erstellt!").arg(m_paths.database));
    QString error;
    if (!DatabaseFile::createEmpty(m_paths.database, &error)) {
        m_prompts.showError(QStringLiteral("Fehler beim Anlegen der Datenbank-Datei %1! Das Programm wird beendet!")
                                .arg(m_paths.database));
        return false;
    }
    status(QStringLiteral("Datenbank-Datei %1 wurde erfolgreich erstellt!").arg(m_paths.database));
    return true;
}

std::optional<DatabaseFile::Content> DatabaseStore::read(QString* error)
{
    const auto bytes = TextFile::readBytes(m_paths.database, error);
    if (!bytes)
        return std::nullopt;
    DatabaseFile::Content content = DatabaseFile::parse(*bytes, m_separator);
    m_oldFormatLoaded = content.oldFormatLoaded;
    return content;
}

void DatabaseStore::rotateBackups() const
{
    if (QFileInfo::exists(m_paths.backup2))
        TextFile::copyAtomically(m_paths.backup2, m_paths.backup3);
    if (QFileInfo::exists(m_paths.backup1))
        TextFile::copyAtomically(m_paths.backup1, m_paths.backup2);
    TextFile::copyAtomically(m_paths.database, m_paths.backup1);
}

bool DatabaseStore::save(const QList<AddressRecord>& records, QString* error)
{
    // Serialise first: a list that cannot be written must not cost the oldest backup a rotation.
    QByteArray bytes;
    if (const QString reason = DatabaseFile::serialize(records, m_separator, bytes); !reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }

    rotateBackups();
    if (m_oldFormatLoaded) {
        const QFileInfo db(m_paths.database);
        TextFile::copyAtomically(m_paths.database, db.absolutePath() + QStringLiteral("/alt-1-3-") + db.fileName());
        TextFile::copyAtomically(m_paths.configFile, m_paths.dataDirectory + QStringLiteral("alt-1-3-config.ini"));
    }
    if (!TextFile::writeAtomically(m_paths.database, bytes, error))
        return false;
    m_oldFormatLoaded = false;
    return true;
}
