/*
 * Builds, writes and removes one desktop-entry file in a given folder that starts a command at
 * login. execLine turns the command list into an Exec value and quotes only the arguments that
 * need it. contents adds the backslash escaping of a string value and wraps the result in the
 * entry's text. write checks the command, creates the folder and then writes the file atomically.
 * After construction the directory always ends with a slash, so filePath is a plain concatenation.
 */
#include "AutostartEntry.h"

#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString kFileName = QStringLiteral("kontura-erinnerung.desktop");

// An empty argument needs quotes, or it would vanish from the line. So does one holding a blank, a
// quote or a shell-special character. Example: "/opt/my app/kontura" has a space and gets quoted,
// while "/usr/bin/kontura" stays bare.
bool needsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`%");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

// The Exec rules: inside double quotes, '"', '`', '$' and '\' take a backslash; "%" is doubled
// because the launcher would take it for a field code.
QString quoted(const QString& argument)
{
    // Example: the argument 50% a$b becomes "50%% a\$b", since the space forces quoting, the
    // dollar gets a backslash and the percent sign is doubled.
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
        if (c == u'%')
            out += u'%';
    }
    return out + u'"';
}

} // namespace

QString AutostartEntry::userDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/");
}

// Appending the slash here lets filePath simply concatenate; "/tmp/x" becomes "/tmp/x/".
AutostartEntry::AutostartEntry(QString directory) : m_directory(std::move(directory))
{
    if (!m_directory.endsWith(u'/'))
        m_directory += u'/';
}

QString AutostartEntry::filePath() const
{
    return m_directory + kFileName;
}

bool AutostartEntry::isPresent() const
{
    return QFile::exists(filePath());
}

QString AutostartEntry::execLine(const QStringList& command)
{
    QStringList parts;
    for (const QString& argument : command) {
        // A line break would end the entry's line, so the whole command is refused with an empty
        // result rather than a partial one.
        if (argument.contains(u'\n') || argument.contains(u'\r'))
            return {};
        parts << (needsQuotes(argument) ? quoted(argument) : argument);
    }
    return parts.join(u' ');
}

QByteArray AutostartEntry::contents(const QStringList& command)
{
    // A string value's own escapes come on top of the Exec quoting: each backslash is written twice.
    QString exec = execLine(command);
    // Example: the argument a$b is "a\$b" after execLine and is written to the file as "a\\$b".
    exec.replace(u'\\', QStringLiteral("\\\\"));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kontura Geburtstags-Erinnerung\n"
                                        "Comment=Zeigt bei der Anmeldung, wer Geburtstag, Jahrestag oder "
                                        "Todestag hat\n"
                                        "Exec=%1\n"
                                        "Icon=kontura\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec);
    return text.toUtf8();
}

bool AutostartEntry::write(const QStringList& command, QString* error) const
{
    // Checked before the folder is created, so a refused command leaves nothing new on disk.
    if (execLine(command).isEmpty()) {
        if (error)
            *error = QStringLiteral("Der Programmpfad enthält einen Zeilenumbruch.");
        return false;
    }
    if (!QDir().mkpath(m_directory)) {
        if (error)
            *error = QStringLiteral("Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(m_directory));
        return false;
    }
    return TextFile::writeAtomically(filePath(), contents(command), error);
}

bool AutostartEntry::remove(QString* error) const
{
    QFile file(filePath());
    // A missing file counts as success, so remove may be called again after it has already
    // succeeded.
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
