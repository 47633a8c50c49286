/*
 * Works out, once at start, where the program, its data folder, the user's home, the system drive
 * and the autostart entries lie, and turns configured file names into full paths. determine gives
 * each folder exactly one trailing slash. resolve, manual and databaseStorePaths rely on that
 * slash when they append bare names with plain +. databaseStorePaths gathers the database, its
 * three backups, config.ini and the data folder, and adds an older version's leftover only when
 * asked to.
 */
#include "AppPaths.h"

#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Adds a slash only when one is missing, so a folder always ends in exactly one and names can be
// appended directly; an empty path becomes "/".
QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

QString AppPaths::resolve(const QString& configuredName) const
{
    // Either separator counts as a folder part, so "C:\x\daten.kx" and "/home/x/daten.kx" stay as
    // given, while "daten.kx" becomes dataDirectory + "daten.kx".
    if (configuredName.contains(u'/') || configuredName.contains(u'\\'))
        return configuredName;
    return dataDirectory + configuredName;
}

QString AppPaths::manual() const
{
    const QString beside = programDirectory + QStringLiteral("anleitung.htm");
    const QString installed = QDir::cleanPath(programDirectory + QStringLiteral("../share/kontura/anleitung.htm"));
    // The installed copy is chosen only when nothing lies beside the program and the installed
    // file exists; in every other case the path beside the program is returned.
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

QStringList AppPaths::oldFileCandidates(const QString& fileName) const
{
    // The two VirtualStore folders of the Windows versions do not exist here; only the program folder is left.
    return {programDirectory + fileName};
}

AppPaths AppPaths::determine(const QString& programDirectory, const QString& dataDirOverride)
{
    AppPaths paths;
    // cleanPath removes a trailing slash and any "..", so "/opt/x/bin/" becomes "/opt/x/bin"
    // before withSlash adds one slash back.
    paths.programDirectory = withSlash(QDir::cleanPath(programDirectory));
    paths.portableMode = QFileInfo::exists(paths.programDirectory + QStringLiteral("portable.kx"));

    if (!dataDirOverride.isEmpty()) {
        paths.dataDirectory = withSlash(QDir(dataDirOverride).absolutePath());
    } else if (paths.portableMode) {
        // With the program folder "/p/App/bin/", cleanPath of "/p/App/bin/../../Data" gives
        // "/p/Data", and the data folder is "/p/Data/".
        paths.dataDirectory = withSlash(QDir::cleanPath(paths.programDirectory + QStringLiteral("../../Data")));
    } else if (const QString appData = qEnvironmentVariable("APPDATA"); !appData.isEmpty()) {
        paths.dataDirectory = withSlash(appData) + QStringLiteral("Kontura/");
    } else {
        paths.dataDirectory = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
                              QStringLiteral("Kontura/");
    }

    const QString profile = qEnvironmentVariable("USERPROFILE");
    // USERPROFILE and SystemDrive are preferred when they are set; otherwise the home folder and
    // "/" are used.
    paths.userFolder = withSlash(profile.isEmpty() ? QDir::homePath() : profile);
    const QString drive = qEnvironmentVariable("SystemDrive");
    paths.systemDriveRoot = drive.isEmpty() ? QStringLiteral("/") : withSlash(drive);
    paths.autostartDirectory = AutostartEntry::userDirectory();
    return paths;
}

DatabaseStore::Paths AppPaths::databaseStorePaths(const Settings& settings, OldDatabases old) const
{
    // Brace initialization fills the fields in declaration order, so this list must follow
    // DatabaseStore::Paths field by field.
    return {
        resolve(settings, DataFile::Database),
        resolve(settings, DataFile::Backup1),
        resolve(settings, DataFile::Backup2),
        resolve(settings, DataFile::Backup3),
        configPath(),
        dataDirectory,
        old == OldDatabases::LookFor ? oldFileCandidates(QStringLiteral("daten.kx")) : QStringList(),
    };
}
