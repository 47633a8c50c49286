/*
 * Runs the config.ini steps in a fixed order, and each step checks again whether the file exists,
 * so a later step takes over when an earlier one failed: a declined or failed copy leads to
 * default creation, and a failed creation ends the program. Result starts as Failed, so only the
 * read at the end decides between Ready and Failed.
 */
#include "ConfigStartup.h"

#include "config/ConfigFile.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"

#include <QFile>
#include <QFileInfo>

namespace ConfigStartup {

Result prepare(const AppPaths& paths, UserPrompts& prompts, const StatusSink& status)
{
    Result result;
    // A folder that cannot be created shows up below as a config.ini that cannot be created.
    FileSystem::createPrivateFolder(paths.dataDirectory);

    const QString configPath = paths.configPath();
    if (!QFileInfo::exists(configPath)) {
        // Empty when none of the candidate paths exists; then no question is asked.
        const QString old = FileSystem::newestExistingFile(paths.oldFileCandidates(QStringLiteral("config.ini")));
        if (!old.isEmpty() &&
            prompts.ask(QStringLiteral("Es wurde eine Konfigurationsdatei des \"Konturas\" gefunden (%1). Diese stammt "
                                       "evt. von einer früheren Programmversion. Sollen die Einstellungen dieser "
                                       "Konfigurationsdatei übernommen werden?")
                            .arg(old))) {
            // Owner read and write only, and set only when the copy succeeded.
            if (TextFile::copyAtomically(old, configPath))
                QFile::setPermissions(configPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    if (!QFileInfo::exists(configPath)) {
        status(QStringLiteral("Konfigurationsdatei config.ini wird erstellt!"));
        if (!ConfigFile::createDefault(configPath)) {
            prompts.showError(
                QStringLiteral("Fehler beim Anlegen der Konfigurationsdatei config.ini! Das Programm wird beendet!"));
            result.outcome = Outcome::EndProgram;
            return result;
        }
        status(QStringLiteral("Konfigurationsdatei config.ini wurde erfolgreich erstellt!"));
    }

    if (!QFileInfo::exists(configPath)) {
        prompts.showError(QStringLiteral("Programm wird beendet, da keine Konfigurationsdatei existiert!"));
        result.outcome = Outcome::EndProgram;
        return result;
    }

    // Its outcome is not checked; readSettings below reports a file it cannot read.
    ConfigFile::upgrade(configPath);

    auto settings = ConfigFile::readSettings(configPath);
    // Leaves outcome Failed and the settings default-constructed.
    if (!settings)
        return result;
    result.settings = std::move(*settings);
    result.outcome = Outcome::Ready;
    return result;
}

} // namespace ConfigStartup
