/*
 * Shows message boxes and file dialogs over m_parent, titled with the application's display name.
 * Pending events are processed before each message box is shown modally with German button labels.
 * The two file choosers share one dialog routine that differs only in its accept mode.
 */
#include "QtUserPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString boxTitle()
{
    return QApplication::applicationDisplayName();
}

QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& suggestion,
                      const UserPrompts::FileFilter& filter)
{
    QFileDialog dialog(parent, title, suggestion, filter.filters);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file, while saving accepts any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(filter.defaultSuffix);
    // The suggestion serves both as the starting directory and as the preselected file name.
    if (!suggestion.isEmpty())
        dialog.selectFile(suggestion);
    // A cancelled dialog and an empty selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool QtUserPrompts::ask(const QString& text, Default defaultButton)
{
    QApplication::processEvents();
    QMessageBox box(QMessageBox::Question, boxTitle(), text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == Default::Yes ? yes : no);
    // Escape counts as Nein; ask is true only when Ja is the button that was clicked.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtUserPrompts::inform(const QString& text)
{
    QApplication::processEvents();
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::NoButton, m_parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void QtUserPrompts::showError(const QString& text)
{
    QApplication::processEvents();
    QMessageBox box(QMessageBox::Critical, boxTitle(), text, QMessageBox::NoButton, m_parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString QtUserPrompts::chooseOpenFile(const QString& title, const QString& suggestion, const FileFilter& filter)
{
    return runFileDialog(m_parent, QFileDialog::AcceptOpen, title, suggestion, filter);
}

QString QtUserPrompts::chooseSaveFile(const QString& title, const QString& suggestion, const FileFilter& filter)
{
    return runFileDialog(m_parent, QFileDialog::AcceptSave, title, suggestion, filter);
}
