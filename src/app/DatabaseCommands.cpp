/*
 * Wraps the address book's load and save in questions, status lines and the operation lock: each
 * method takes an OperationLock, and every path after load() or save() ends with unlockCommands.
 * ready() gates both the end of loadList and the start of saveList.
 */
#include "DatabaseCommands.h"

#include "AddressBook.h"
#include "DatabaseStartup.h"
#include "OperationLock.h"
#include "platform/UserPrompts.h"

#include <QDir>

DatabaseCommands::DatabaseCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

bool DatabaseCommands::ready() const
{
    return m_context.book().isLoaded() && m_context.book().records().rowCount() > 0;
}

bool DatabaseCommands::loadList()
{
    const OperationLock lock(m_context);
    if (!DatabaseStartup::ensureDatabase(m_context.book().store(), m_services.prompts,
                                         [this](const QString& text) { m_context.setStatus(text); }))
        return false;

    const AddressBook::LoadResult loaded = m_context.book().load();
    // Example: a database just created holds no record, so load() gives NoRecordYet; one empty
    // record is appended and marked modified, rowCount becomes 1 and ready() passes.
    if (loaded == AddressBook::LoadResult::NoRecordYet) {
        m_context.book().records().appendRecord(AddressRecord());
        m_context.book().setModified(true);
    }
    if (!ready()) {
        m_services.prompts.showError(QStringLiteral("Fehler beim Daten einlesen! Prüfen Sie die Datenbank-Datei!"));
        // Returns true all the same: a list that cannot be read does not end the program, and no
        // row is selected.
        m_context.unlockCommands();
        return true;
    }
    // Row 0 is selected before the commands are unlocked.
    m_context.selectRow(0);
    m_context.unlockCommands();
    return true;
}

bool DatabaseCommands::saveList()
{
    // No complete load yet: nothing is written and no message is shown.
    if (!ready())
        return false;
    const QString database = m_context.book().store().paths().database;
    // Another program (an import, a second copy of Kontura on another machine, a sync tool) may have
    // written the file since it was read: its records would be lost without a word.
    auto overwrite = DatabaseStore::Overwrite::IfUnchanged;
    // Asked before the lock is taken; declining writes nothing, keeps every change in memory and
    // leaves a status line.
    if (m_context.book().changedOnDisk()) {
        if (!m_services.prompts.ask(
                QStringLiteral("Die Datenbank-Datei %1 wurde seit dem Einlesen von einem anderen Programm geändert.\n\n"
                               "Soll sie trotzdem mit der Liste dieses Fensters überschrieben werden? Die Änderungen "
                               "des anderen Programms gehen dabei verloren (die bisherige Datei bleibt als "
                               "Sicherungskopie erhalten).")
                    .arg(QDir::toNativeSeparators(database)))) {
            m_context.setStatus(
                QStringLiteral("Speichern abgebrochen: die Datenbank-Datei wurde von einem anderen Programm "
                               "geändert."));
            m_context.focusList();
            return false;
        }
        // The user accepted losing the other program's changes.
        overwrite = DatabaseStore::Overwrite::Always;
    }
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz-Liste wird gespeichert!"));
    QString error;
    const bool saved = m_context.book().save(&error, overwrite);
    if (!saved) {
        // The file on disk is untouched and the records stay here, so the user can make room and save again.
        m_context.setStatus(QStringLiteral("Abbruch beim Speichern der Datensatz-Liste!"));
        // Commands are unlocked after the status line and before the error message.
        m_context.unlockCommands();
        m_services.prompts.showError(
            QStringLiteral("Die Datensatz-Liste konnte nicht gespeichert werden (%1).\n\nDie Datenbank-Datei %2 ist "
                           "unverändert, und alle Änderungen sind noch im Programm. Bitte beheben Sie die Ursache "
                           "(zum Beispiel fehlenden Speicherplatz) und speichern Sie erneut.")
                .arg(error, database));
        m_context.focusList();
        return false;
    }
    m_context.setStatus(QStringLiteral("Datensatz-Liste erfolgreich gespeichert!"));
    m_context.unlockCommands();
    m_context.focusList();
    return true;
}
