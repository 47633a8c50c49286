#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The desktop's autostart entry that starts the birthday reminder at login: one file in the XDG
// autostart folder (~/.config/autostart), which every freedesktop session runs at login.
class AutostartEntry
{
public:
    // The folder of the user's autostart entries ($XDG_CONFIG_HOME/autostart/).
    static QString userDirectory();

    explicit AutostartEntry(QString directory);

    QString filePath() const;
    bool isPresent() const;

    // Writes the entry that runs command (program path first, then its arguments), replacing an
    // older one. False with the reason in error when the folder or file cannot be written.
    bool write(const QStringList& command, QString* error = nullptr) const;
    // Removes the entry; an entry that is not there is no error.
    bool remove(QString* error = nullptr) const;

    // The file's contents: UTF-8 with LF, as the Desktop Entry format wants.
    static QByteArray contents(const QStringList& command);
    // The Exec value for command, quoted so that blanks, quotes and "$" in a path reach the program
    // unchanged instead of being split or expanded. Empty when an argument holds a line break, which
    // the format cannot carry.
    static QString execLine(const QStringList& command);

private:
    QString m_directory;
};
