/*
 * Tests how AppPaths joins file names onto the data folder and how it picks the program, data,
 * user and manual locations from the program folder, environment variables and a portable marker
 * file. EnvGuard changes one environment variable for the length of a scope, so each determine
 * call sees a controlled environment. Guards are undone in reverse order when their scope ends.
 * TempDataDir provides a scratch tree, and folders and files are made in it before determine or
 * manual reads them.
 */
#include "app/AppPaths.h"
#include "support/TempDataDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvGuard
{
public:
    // Whether the variable was set is recorded before its value is read, so the destructor can
    // tell an unset variable from one set to empty. A null QByteArray unsets the variable; any
    // other value, even an empty one, sets it.
    EnvGuard(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        // Restores exactly the earlier state: a variable that was absent is removed again rather
        // than left set to an empty value.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(AppPaths, ResolvesConfiguredFileNames)
{
    AppPaths paths;
    paths.dataDirectory = "/home/eva/.local/share/Kontura/";
    EXPECT_EQ(paths.resolve("daten.kx"), QStringLiteral("/home/eva/.local/share/Kontura/daten.kx"));
    // Absolute paths, in Unix and in drive-letter form, pass through unchanged instead of being
    // joined onto the data folder.
    EXPECT_EQ(paths.resolve("/srv/adressen.kx"), QStringLiteral("/srv/adressen.kx"));
    EXPECT_EQ(paths.resolve("C:\\Daten\\export.txt"), QStringLiteral("C:\\Daten\\export.txt"));
    // An empty name resolves to the data folder itself, trailing slash included.
    EXPECT_EQ(paths.resolve(""), paths.dataDirectory);
    EXPECT_EQ(paths.configPath(), QStringLiteral("/home/eva/.local/share/Kontura/config.ini"));
}

TEST(AppPaths, ChoosesTheDataFolder)
{
    TempDataDir root;
    QDir(root.path()).mkpath("Apps/Kontura/App/Kontura");
    const QString program = root.file("Apps/Kontura/App/Kontura");
    EnvGuard home("HOME", root.path().toUtf8());
    EnvGuard xdg("XDG_DATA_HOME", root.file("xdg").toUtf8());
    // With the Windows variables unset, the result does not depend on the machine running the
    // test; the expected drive root is then "/".
    EnvGuard drive("SystemDrive", QByteArray());
    EnvGuard profile("USERPROFILE", QByteArray());
    {
        EnvGuard appData("APPDATA", QByteArray());
        const AppPaths paths = AppPaths::determine(program);
        EXPECT_FALSE(paths.portableMode);
        // The program folder gains a trailing slash, like the data folder.
        EXPECT_EQ(paths.programDirectory, program + "/");
        EXPECT_TRUE(paths.dataDirectory.endsWith("/Kontura/")) << paths.dataDirectory.toStdString();
        EXPECT_EQ(paths.userFolder, root.path());
        EXPECT_EQ(paths.systemDriveRoot, QStringLiteral("/"));
        // Without a marker file, the only place searched for an older config file is the program
        // folder.
        EXPECT_EQ(paths.oldFileCandidates("config.ini"), QStringList{program + "/config.ini"});
    }
    {
        EnvGuard appData("APPDATA", "/mnt/roaming");
        // With APPDATA set, the data folder is a program-named subfolder under it. An explicit
        // second argument replaces that choice and also gets a trailing slash.
        EXPECT_EQ(AppPaths::determine(program).dataDirectory, QStringLiteral("/mnt/roaming/Kontura/"));
        EXPECT_EQ(AppPaths::determine(program, root.file("eigen")).dataDirectory, root.file("eigen/"));
    }

    // The empty marker file beside the program switches on portable mode. The data folder then
    // becomes Data, two levels above the program folder.
    root.write("Apps/Kontura/App/Kontura/portable.kx", "");
    const AppPaths portable = AppPaths::determine(program);
    EXPECT_TRUE(portable.portableMode);
    EXPECT_EQ(portable.dataDirectory, root.file("Apps/Kontura/Data/"));
}

TEST(AppPaths, FindsTheManualBesideTheProgramOrWhereItIsInstalled)
{
    TempDataDir root;
    QDir(root.path()).mkpath("usr/bin");
    QDir(root.path()).mkpath("usr/share/kontura");
    // The program sits in usr/bin, and the scratch root is given as the data folder.
    const AppPaths paths = AppPaths::determine(root.file("usr/bin"), root.path());
    // With neither copy present, the path beside the program is returned even though no file
    // exists there.
    EXPECT_EQ(paths.manual(), root.file("usr/bin/anleitung.htm")) << "neither there: the classic place";

    root.write("usr/share/kontura/anleitung.htm", "<html></html>");
    // A copy under usr/share is found when none lies beside the program.
    EXPECT_EQ(paths.manual(), root.file("usr/share/kontura/anleitung.htm"));

    root.write("usr/bin/anleitung.htm", "<html></html>");
    EXPECT_EQ(paths.manual(), root.file("usr/bin/anleitung.htm")) << "a copy beside the program wins";
}
