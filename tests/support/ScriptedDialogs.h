#pragma once

#include "platform/DialogRunner.h"

#include <QList>
#include <QString>

#include <functional>

// Works the program's own dialogs from a script. Each dialog is shown (so its showing logic runs),
// handed to the step's action, which must close it through its controls as a user would; a dialog the
// test did not announce, one the action leaves open, or an announced one that never came fails the test.
class ScriptedDialogs final : public DialogRunner
{
public:
    using Action = std::function<void(QDialog&)>;

    ~ScriptedDialogs() override;

    // The next dialog must have objectName; action works it.
    void expect(const QString& objectName, Action action);
    // Clicks the dialog's button named buttonName.
    void expectClick(const QString& objectName, const QString& buttonName);

    // Dialogs with these names are closed without a step when none is announced: the automatic check
    // at start-up shows one in every window test, and most of them are about something else.
    void tolerate(const QStringList& objectNames) { m_tolerated = objectNames; }

    int run(QDialog& dialog) override;

    QStringList shown; // object names, in order
private:
    struct Step
    {
        QString objectName;
        Action action;
    };
    QList<Step> m_script;
    QStringList m_tolerated;
};
