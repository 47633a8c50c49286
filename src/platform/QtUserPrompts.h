#pragma once

#include "UserPrompts.h"

#include <QPointer>
#include <QWidget>

// Modal message boxes and file dialogs with German button texts, parented to the main window.
class QtUserPrompts final : public UserPrompts
{
public:
    explicit QtUserPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    bool ask(const QString& text, Default defaultButton) override;
    void inform(const QString& text) override;
    void showError(const QString& text) override;
    QString chooseOpenFile(const QString& title, const QString& suggestion, const FileFilter& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggestion, const FileFilter& filter) override;

private:
    QPointer<QWidget> m_parent;
};
