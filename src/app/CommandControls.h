#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class MainWindow;
class QAbstractButton;
class QBoxLayout;
class QEvent;
class QMenuBar;
class QPushButton;
class QWidget;
class RecordEditorPanel;
struct Settings;

// The window's command buttons and menu entries, made from the command table: the operation lock
// closes and opens the buttons, and the feature switches hide buttons and entries.
class CommandControls final : public QObject
{
    Q_OBJECT

public:
    // Where the controls go.
    struct Places
    {
        QWidget* buttonParent;
        QBoxLayout* column;    // the column beside the list
        QBoxLayout* bottomRow; // under the list
        RecordEditorPanel* editor;
        QMenuBar* menuBar;
    };

    CommandControls(MainWindow& window, const Places& places);

    // Every button disabled.
    void close();
    // Every button enabled, "Abspeichern" only when there is something to save.
    void open(bool saveable);
    // Only "Beenden": what is left when no list could be read.
    void openQuitOnly();
    void setSaveEnabled(bool enabled);
    void hideSwitchedOff(const Settings& settings);
    // The record commands as the list's context menu: the menu bar's own entries, so that a switch that
    // hides one hides it there too, and the list's Delete key deletes the record.
    void addListMenu(QWidget& list);

protected:
    // Holds back the keys of an entry whose button is disabled.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeButtons(MainWindow& window, const Places& places);
    void makeMenus(MainWindow& window, QMenuBar* menuBar);
    void addShortcuts(QMenuBar* menuBar);
    // A checkable entry that shows whether the desktop starts the reminder at login.
    void addLoginReminderEntry(MainWindow& window, QMenuBar* menuBar);

    QList<QAbstractButton*> m_buttons;
    QPushButton* m_save = nullptr;
    QPushButton* m_quit = nullptr;
    QHash<QString, QList<QObject*>> m_switchable;   // Funktionsaktivierung key -> its button and menu entry
    QHash<QObject*, QAbstractButton*> m_keyButtons; // menu entry with keys -> the button its keys follow
    QMenuBar* m_menuBar = nullptr;
};
