/*
 * Runs the dialog in its own modal event loop through QDialog::exec.
 */
#pragma once

#include "DialogRunner.h"

#include <QDialog>

class QtDialogRunner final : public DialogRunner
{
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};
