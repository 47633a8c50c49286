/*
 * Answers the program's prompts from a queue of steps: every ask, inform, showError and file
 * choice goes through next, which records the text, takes the first step and checks its kind and
 * text. Steps still unused fail the test when the object is destroyed.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

ScriptedPrompts::~ScriptedPrompts()
{
    for (const Step& step : m_script)
        ADD_FAILURE() << "announced but never shown: " << step.text.toStdString();
}

void ScriptedPrompts::expectQuestion(const QString& text, bool answer)
{
    m_script.append({Kind::Question, text, answer});
}

void ScriptedPrompts::expectMessage(const QString& text)
{
    m_script.append({Kind::Message, text});
}

void ScriptedPrompts::expectFileChoice(const QString& path)
{
    m_script.append({Kind::File, path});
}

ScriptedPrompts::Step ScriptedPrompts::next(Kind kind, const QString& shownText)
{
    // Recorded before any check, so shown lists unexpected prompts too.
    m_shown.append(shownText);
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unexpected prompt: " << shownText.toStdString();
        // An unannounced prompt gets an empty step: a question answers false, and a file dialog
        // returns an empty path as if cancelled.
        return {kind, {}, false};
    }
    Step step = m_script.takeFirst();
    EXPECT_EQ(int(step.kind), int(kind)) << "prompt of another kind: " << shownText.toStdString();
    // A file step's text is the path to return, so there is nothing to match.
    if (kind != Kind::File) {
        EXPECT_TRUE(shownText.contains(step.text))
            << "expected \"" << step.text.toStdString() << "\", shown \"" << shownText.toStdString() << "\"";
    }
    return step;
}

bool ScriptedPrompts::ask(const QString& text, Default)
{
    return next(Kind::Question, text).answer;
}

void ScriptedPrompts::inform(const QString& text)
{
    next(Kind::Message, text);
}

void ScriptedPrompts::showError(const QString& text)
{
    next(Kind::Message, text);
}

QString ScriptedPrompts::chooseFile(const QString& suggestion, const FileFilter& filter)
{
    lastSuggestion = suggestion;
    lastFilter = filter;
    return next(Kind::File, QStringLiteral("<file dialog>")).text;
}

QString ScriptedPrompts::chooseOpenFile(const QString&, const QString& suggestion, const FileFilter& filter)
{
    return chooseFile(suggestion, filter);
}

QString ScriptedPrompts::chooseSaveFile(const QString&, const QString& suggestion, const FileFilter& filter)
{
    return chooseFile(suggestion, filter);
}
