#pragma once

#include <QString>

// Every question, message and file choice the program puts to the user. The Qt implementation shows
// modal boxes; tests use a scripted double, so no test ever waits on a dialog.
class UserPrompts
{
public:
    enum class Default { Yes, No };

    struct FileFilter
    {
        QString filters;          // Qt filter string, e.g. "Datenbankdateien (*.kx);;Alle Dateien (*)"
        QString defaultSuffix;    // added when the user types a name without one
    };

    virtual ~UserPrompts() = default;

    // A Yes/No question ("Ja"/"Nein"); true for Yes.
    virtual bool ask(const QString& text, Default defaultButton = Default::Yes) = 0;
    virtual void inform(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    // An empty result means the user cancelled.
    virtual QString chooseOpenFile(const QString& title, const QString& suggestion, const FileFilter& filter) = 0;
    virtual QString chooseSaveFile(const QString& title, const QString& suggestion, const FileFilter& filter) = 0;
};
