/*
 * Copies the database file to a place the user picks, or a picked copy back over it, asking and
 * reporting through the UserPrompts passed to the constructor and sending progress lines to the
 * status callback. Both file dialogs use the same filter and start at suggestion(). restore()
 * first asks for confirmation, with no as the preselected answer, and returns Restored only after
 * the copy succeeded; every cancel or failure gives Unchanged.
 */
#include "BackupRestore.h"

#include "platform/TextFile.h"
#include "platform/UserPrompts.h"

namespace {

// Lists database files (*.kx) or all files, with kx passed along as the second part of the filter.
UserPrompts::FileFilter databaseFilter()
{
    return {QStringLiteral("Datenbankdateien (*.kx);;Alle Dateien (*)"), QStringLiteral("kx")};
}

} // namespace

BackupRestore::BackupRestore(QString databasePath, QString suggestionFolder, UserPrompts& prompts, StatusSink status)
    : m_database(std::move(databasePath)), m_folder(std::move(suggestionFolder)), m_prompts(prompts),
      m_status(std::move(status))
{
}

QString BackupRestore::suggestion() const
{
    // The name part after the last separator of either kind, as configured names may use "\".
    const qsizetype cut = std::max(m_database.lastIndexOf(u'/'), m_database.lastIndexOf(u'\\'));
    // The folder is put in front as given, with no separator added, so it must end in one. For
    // "C:\daten\adressen.kx", cut is 8 and the name is "adressen.kx"; a path without any separator
    // gives cut -1 and the whole path.
    return m_folder + m_database.mid(cut + 1);
}

void BackupRestore::backup()
{
    const QString target = m_prompts.chooseSaveFile(QStringLiteral("Datensicherung"), suggestion(), databaseFilter());
    // An empty name means the dialog was cancelled: nothing is copied and no status is sent.
    if (target.isEmpty())
        return;
    m_status(QStringLiteral("Sichere Datenbankdatei."));
    if (!TextFile::copyAtomically(m_database, target)) {
        m_prompts.showError(QStringLiteral("Achtung: Datenbankdatei konnte nicht gesichert werden."));
        return;
    }
    m_status(QStringLiteral("Datenbankdatei gesichert."));
    m_prompts.inform(QStringLiteral("Datenbankdatei gesichert."));
}

BackupRestore::RestoreOutcome BackupRestore::restore()
{
    // "\n\r" (line feed, then carriage return) is how the old program broke these lines; kept as it was.
    const QString question = QStringLiteral(
        "Achtung:\n\rDurch die Datenwiederherstellung über eine zuvor gesicherte Datenbankdatei werden alle aktuellen "
        "Datensätze gelöscht und nur die Datensätze der Sicherungsdatei wiederhergestellt!\n\rAnschließend wird das "
        "Programm beendet und muss neu gestartet werden.\n\r\n\rWollen Sie trotzdem mit der Datenwiederherstellung "
        "fortfahren, dann klicken Sie auf \"Ja\" und wählen anschließend die Sicherungsdatei aus.");
    // A no here returns before any dialog opens.
    if (!m_prompts.ask(question, UserPrompts::Default::No))
        return RestoreOutcome::Unchanged;
    const QString source =
        m_prompts.chooseOpenFile(QStringLiteral("Datenwiederherstellung"), suggestion(), databaseFilter());
    if (source.isEmpty())
        return RestoreOutcome::Unchanged;
    m_status(QStringLiteral("Datenbankdatei wird zurückgesichert."));
    // The copy replaces the file at the database path while the records in memory stay as they
    // were, which is why a Restored outcome must end the program without saving.
    if (!TextFile::copyAtomically(source, m_database)) {
        m_prompts.showError(QStringLiteral("Achtung: Datenbankdatei konnte nicht zurückgesichert werden."));
        return RestoreOutcome::Unchanged;
    }
    m_status(QStringLiteral("Datenbankdatei zurückgesichert."));
    m_prompts.inform(QStringLiteral("Datenbankdatei wurde zurückgesichert. Das Programm wird nun beendet."));
    return RestoreOutcome::Restored;
}
