#pragma once

#include "platform/UserPrompts.h"

#include <QList>
#include <QStringList>

// Answers questions and file choices from a script. A question or message the test did not announce
// fails the test, as does an announced one that never came.
class ScriptedPrompts final : public UserPrompts
{
public:
    ~ScriptedPrompts() override;

    // The next question must contain text; it is answered with answer.
    void expectQuestion(const QString& text, bool answer);
    // The next message (information or error) must contain text.
    void expectMessage(const QString& text);
    // The next file dialog returns path (empty: the user cancels).
    void expectFileChoice(const QString& path);

    // Every question and message shown, in order.
    const QStringList& shown() const { return m_shown; }
    bool allConsumed() const { return m_script.isEmpty(); }

    bool ask(const QString& text, Default defaultButton) override;
    void inform(const QString& text) override;
    void showError(const QString& text) override;
    QString chooseOpenFile(const QString& title, const QString& suggestion, const FileFilter& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggestion, const FileFilter& filter) override;

    // The last file dialog's suggestion and filter, for checks.
    QString lastSuggestion;
    FileFilter lastFilter;

private:
    enum class Kind
    {
        Question,
        Message,
        File
    };
    struct Step
    {
        Kind kind;
        QString text;
        bool answer = false;
    };
    Step next(Kind kind, const QString& shownText);
    QString chooseFile(const QString& suggestion, const FileFilter& filter);

    QList<Step> m_script;
    QStringList m_shown;
};
