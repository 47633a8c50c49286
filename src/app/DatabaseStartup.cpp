/*
 * Settles whether a database file exists before the first load: an older version's file is offered
 * first, then, if the store still has none, a new one is offered. Each false return comes after
 * its own message.
 */
#include "DatabaseStartup.h"

#include "platform/UserPrompts.h"
#include "records/DatabaseStore.h"

namespace DatabaseStartup {

bool ensureDatabase(DatabaseStore& store, UserPrompts& prompts, const StatusSink& status)
{
    const QString database = store.paths().database;
    // The takeover's success is not checked here; store.exists() below decides what follows.
    if (const QString older = store.olderVersionsDatabase(); !older.isEmpty()) {
        if (prompts.ask(QStringLiteral("Es wurde eine Datenbank-Datei des \"Konturas\" gefunden (%1). Diese stammt "
                                       "evt. von einer früheren Programmversion. Sollen die Datensätze dieser "
                                       "Datenbank-Datei übernommen werden?")
                            .arg(older)))
            store.takeOver(older);
    }
    if (store.exists())
        return true;

    // Declining ends the program with an information message, not an error.
    if (!prompts.ask(QStringLiteral("Es existiert noch keine Datenbank-Datei %1. Klicken Sie auf Ja um eine neue "
                                    "Datenbank-Datei zu erstellen.")
                         .arg(database))) {
        prompts.inform(QStringLiteral("Programm wird beendet!"));
        return false;
    }
    status(QStringLiteral("Datenbank-Datei %1  wird erstellt!").arg(database));
    if (!store.create()) {
        prompts.showError(
            QStringLiteral("Fehler beim Anlegen der Datenbank-Datei %1! Das Programm wird beendet!").arg(database));
        return false;
    }
    status(QStringLiteral("Datenbank-Datei %1 wurde erfolgreich erstellt!").arg(database));
    return true;
}

} // namespace DatabaseStartup
