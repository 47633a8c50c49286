#pragma once

class QDialog;

// Shows the program's own dialogs modally. Tests replace it with a script that works the dialog's
// controls the way a user would, so no test waits on a dialog.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    // Returns when the dialog is closed, with its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};
