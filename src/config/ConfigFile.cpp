/*
 * Reads and writes config.ini through IniDocument. A new file is built from DefaultConfig's lines,
 * and an upgrade adds the default keys an older file lacks. Every write loads the whole document,
 * changes values in memory and saves it to the same path. Each function reports a failed load as
 * false or nullopt, and those taking an error pointer pass it on to the loader or saver.
 */
#include "ConfigFile.h"

#include "ConfigKeys.h"
#include "DefaultConfig.h"
#include "IniDocument.h"
#include "PasswordScrambler.h"

namespace {

// A switch as config.ini spells it.
QString switchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

namespace ConfigFile {

bool createDefault(const QString& path, QString* error)
{
    return IniDocument(DefaultConfig::fileLines()).save(path, error);
}

bool upgrade(const QString& path)
{
    auto document = IniDocument::load(path);
    if (!document)
        return false;
    // DefaultConfig::upgrade returns false when it added nothing; the file is then left untouched
    // and the call still counts as success.
    if (!DefaultConfig::upgrade(*document))
        return true;
    return document->save(path);
}

std::optional<Settings> readSettings(const QString& path, QString* error)
{
    const auto document = IniDocument::load(path, error);
    if (!document)
        return std::nullopt;
    return Settings::read(*document);
}

bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value, QString* error)
{
    auto document = IniDocument::load(path, error);
    if (!document)
        return false;
    // When setValue refuses a value, the call reports it with this fixed text and does not save,
    // so the file keeps its old contents.
    if (!document->setValue(section, key, value)) {
        if (error)
            *error = QStringLiteral("Ein Wert darf keinen Zeilenumbruch enthalten.");
        return false;
    }
    return document->save(path, error);
}

bool writeDialogValues(const QString& path, const DialogValues& values)
{
    using namespace ConfigKeys;
    auto document = IniDocument::load(path);
    if (!document)
        return false;
    bool complete = true;
    const auto set = [&document, &complete](const QString& section, const QString& key, const QString& value) {
        // setValue sits before the && so every key is still attempted after an earlier refusal; a
        // refusal only clears complete.
        complete = document->setValue(section, key, value) && complete;
    };
    // The keys set before a missing day selection stay written, as if each had been written on its own.
    const auto stopHere = [&document, &path] {
        document->save(path);
        return false;
    };

    // Datei5 to Datei9 take list entries 0 to 4, and a shorter list writes empty values: with two
    // entries, Datei7 to Datei9 become empty.
    for (int n = 5; n <= 9; ++n)
        set(Dateien, datei(n), values.exportFiles.value(n - 5));
    set(GeburtstagsCheck, QStringLiteral("AutoStartCheck"), switchText(values.autostartCheck));
    if (!values.daysBefore)
        return stopHere();
    set(GeburtstagsCheck, QStringLiteral("GrenzeTageDavor"), *values.daysBefore);
    if (!values.daysAfter)
        return stopHere();
    set(GeburtstagsCheck, QStringLiteral("GrenzeTageDanach"), *values.daysAfter);

    const MailSettings& m = values.mail;
    // Value i is written to mailKeys()[i], so this list must follow the order of section
    // Mail-Konfiguration in DefaultConfig's table. Indexes past its end write empty strings.
    const QStringList mailValues = QStringList{m.senderName,
                                               m.senderAddress,
                                               m.replyTo,
                                               m.smtpServer,
                                               m.smtpPort,
                                               m.accountName,
                                               PasswordScrambler::scrambleText(m.password),
                                               m.copyTo,
                                               m.blindCopyTo,
                                               m.subject} +
                                   m.templates.mid(0, 5) + QStringList{switchText(m.useExternalMailProgram)};
    for (int i = 0; i < mailKeys().size(); ++i)
        set(MailKonfiguration, mailKeys()[i], mailValues.value(i));

    const CardDavSettings& dav = values.cardDav;
    // A default Settings, filled only from the file's CardDAV section, supplies the stored values
    // for the comparison below.
    Settings stored;
    stored.readCardDav(*document);
    if (dav.configured() || dav != stored.cardDav) {
        set(CardDAV, CardDavServerUrl, dav.serverUrl);
        set(CardDAV, CardDavBenutzer, dav.user);
        set(CardDAV, CardDavKennwort, PasswordScrambler::scrambleText(dav.password));
        set(CardDAV, CardDavAutomatisch, switchText(dav.automatic));
    }
    // The file is saved even after a refused value; the result is false if the save or any set
    // failed.
    return document->save(path) && complete;
}

} // namespace ConfigFile
