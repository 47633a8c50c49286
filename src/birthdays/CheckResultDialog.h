#pragma once

#include "BirthdayCheck.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Geburtstags-Check": the result of the check as a coloured check list. The ticks choose the
// persons for the birthday mail; "Zum Programm" goes to the selected person's record.
//
// The list can be long and its sentences wide, so the dialog can be resized and keeps the size the user
// gave it; until then it opens wide enough for the longest sentence and tall enough for ten.
class CheckResultDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CheckResultDialog(QWidget* parent = nullptr);

    // Refills the list from entries, in their order; ticks are cleared.
    void showEntries(const QList<BirthdayCheck::Entry>& entries);
    const QList<BirthdayCheck::Entry>& entries() const { return m_entries; }
    // The entries whose box is ticked, in list order.
    QList<BirthdayCheck::Entry> tickedEntries() const;

    // "Beenden" exists only for the reminder start.
    void setQuitVisible(bool visible);
    void setMailVisible(bool visible);

    // Whether "Zum Programm" was pressed since the flag was last cleared.
    bool programRequested() const { return m_programRequested; }
    void clearProgramRequested() { m_programRequested = false; }

    // The colour an entry's text is drawn in.
    static QColor colourOf(BirthdayCheck::Colour colour);

    void setVisible(bool visible) override;

signals:
    // "Zum Programm" with a list entry selected.
    void recordRequested(const BirthdayCheck::Entry& entry);
    void mailRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void goToProgram();
    void scrollToToday();

    QList<BirthdayCheck::Entry> m_entries;
    QListWidget* m_list = nullptr;
    QPushButton* m_mailButton = nullptr;
    QPushButton* m_programButton = nullptr;
    QPushButton* m_quitButton = nullptr;
    bool m_programRequested = false;
    // The size the dialog was given when shown; another one on closing is the user's and is kept.
    QSize m_placedSize;
};
