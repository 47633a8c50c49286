/*
 * Runs each dialog the program opens against a queue of announced steps: run checks the name,
 * shows the dialog, lets the step's action close it and returns the dialog's own result. Steps are
 * used up in order, and any left over fail the test when the runner is destroyed.
 */
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QDialog>

#include <gtest/gtest.h>

ScriptedDialogs::~ScriptedDialogs()
{
    for (const Step& step : m_script)
        ADD_FAILURE() << "dialog announced but never shown: " << step.objectName.toStdString();
}

void ScriptedDialogs::expect(const QString& objectName, Action action)
{
    m_script.append({objectName, std::move(action)});
}

void ScriptedDialogs::expectClick(const QString& objectName, const QString& buttonName)
{
    expect(objectName, [buttonName](QDialog& dialog) {
        auto* button = dialog.findChild<QAbstractButton*>(buttonName);
        // A failed ASSERT only leaves this lambda, so the dialog stays open and run reports it as
        // left open.
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        ASSERT_TRUE(button->isVisible()) << buttonName.toStdString() << " is hidden";
        button->click();
    });
}

int ScriptedDialogs::run(QDialog& dialog)
{
    shown.append(dialog.objectName());
    // A tolerated name is passed over only while no step is waiting; an announced step always
    // comes first.
    if (m_script.isEmpty() && m_tolerated.contains(dialog.objectName()))
        return QDialog::Rejected;
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
    const Step step = m_script.takeFirst();
    EXPECT_EQ(dialog.objectName(), step.objectName);
    // Preset so that a dialog closed without accept counts as Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    step.action(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "dialog left open: " << dialog.objectName().toStdString();
        dialog.hide();
    }
    return dialog.result();
}
