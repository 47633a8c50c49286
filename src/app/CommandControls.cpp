/*
 * Builds the window's command buttons, menus, list context menu and shortcuts from CommandTable,
 * and enables or disables them together with the operation lock. Every button starts disabled;
 * open and close switch all buttons at once, and the save button follows its own flag. Commands
 * carrying a feature key are collected per key, so hideSwitchedOff can hide them. Each shortcut is
 * tied to a button, and an event filter drops the keys while that button is disabled. The
 * constructor's order matters: addLoginReminderEntry and addShortcuts look up entries that
 * makeMenus created.
 */
#include "CommandControls.h"

#include "BirthdayCommands.h"
#include "CommandTable.h"
#include "MainWindow.h"
#include "RecordEditorPanel.h"
#include "config/Settings.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

CommandControls::CommandControls(MainWindow& window, const Places& places) : QObject(&window)
{
    makeButtons(window, places);
    makeMenus(window, places.menuBar);
    addLoginReminderEntry(window, places.menuBar);
    addShortcuts(places.menuBar);
}

void CommandControls::makeButtons(MainWindow& window, const Places& places)
{
    using CommandTable::Spot;
    for (const CommandTable::CommandButton& row : CommandTable::buttons(window)) {
        if (row.spot == Spot::Gap) {
            // A gap only adds space to the column; it makes no button, so nothing is connected or
            // tracked for it.
            places.column->addSpacing(12);
            continue;
        }
        QAbstractButton* button = nullptr;
        if (row.spot == Spot::Editor) {
            // Editor buttons are made by the editor panel. The others are push buttons placed by
            // their spot; any other spot leaves the button hidden, but it is still connected and
            // tracked.
            button = places.editor->addButton(row.place, row.name, row.hint, QString::fromLatin1(row.icon));
        } else {
            button = new QPushButton(row.text, places.buttonParent);
            button->setObjectName(QString::fromLatin1(row.name));
            if (row.spot == Spot::Column)
                places.column->addWidget(button);
            else if (row.spot == Spot::BottomRow)
                places.bottomRow->addWidget(button);
            else
                button->hide();
        }
        connect(button, &QAbstractButton::clicked, &window, row.command);
        // Every button stays disabled until open is called.
        button->setEnabled(false);
        m_buttons.append(button);
        if (!row.featureKey.isEmpty())
            m_switchable[row.featureKey].append(button);
    }
    places.column->addStretch(1);
    // Found by object name once all buttons exist; setSaveEnabled and openQuitOnly depend on these
    // names being in the table.
    m_save = places.buttonParent->findChild<QPushButton*>(QStringLiteral("ButtonDatensatzAendern"));
    m_quit = places.buttonParent->findChild<QPushButton*>(QStringLiteral("ButtonBeenden"));
}

void CommandControls::makeMenus(MainWindow& window, QMenuBar* menuBar)
{
    for (const CommandTable::Menu& row : CommandTable::menus(window)) {
        QMenu* menu = menuBar->addMenu(row.title);
        menu->setObjectName(QString::fromLatin1(row.name));
        for (const CommandTable::MenuEntry& entry : row.entries) {
            // An entry with empty text stands for a separator.
            if (entry.text.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(entry.text, &window, entry.command);
            action->setObjectName(QString::fromLatin1(entry.name));
            if (!entry.featureKey.isEmpty())
                m_switchable[entry.featureKey].append(action);
        }
    }
    // Kept for addListMenu, which looks up the list's entries by name.
    m_menuBar = menuBar;
}

void CommandControls::addShortcuts(QMenuBar* menuBar)
{
    for (const CommandTable::Shortcut& row : CommandTable::shortcuts()) {
        auto* action = menuBar->findChild<QAction*>(QString::fromLatin1(row.entry));
        // The keys go on the menu entry, and the button named in the same row decides whether a
        // key press runs it.
        action->setShortcut(row.keys);
        // The entry still shows the keys in the menu bar; they work where the entry is also added: the list.
        if (row.listOnly)
            action->setShortcutContext(Qt::WidgetShortcut);
        const auto button = std::find_if(m_buttons.cbegin(), m_buttons.cend(), [&row](const QAbstractButton* b) {
            return b->objectName() == QLatin1StringView(row.button);
        });
        // A row that names no existing button trips the assertion in debug builds; otherwise
        // nullptr is stored, and that entry's keys are never blocked.
        Q_ASSERT(button != m_buttons.cend());
        m_keyButtons.insert(action, button != m_buttons.cend() ? *button : nullptr);
        // The filter on the action is what lets eventFilter see its shortcut events.
        action->installEventFilter(this);
    }
}

bool CommandControls::eventFilter(QObject* watched, QEvent* event)
{
    // Keys reach an entry as a shortcut event, a click on it does not: a click runs the entry whatever the
    // buttons say, keys only what the button would run now.
    if (event->type() == QEvent::Shortcut) {
        // Actions without shortcut rows are not in the map and get nullptr, so their events pass
        // through.
        const QAbstractButton* button = m_keyButtons.value(watched);
        if (button && !button->isEnabled())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void CommandControls::addListMenu(QWidget& list)
{
    for (const char* name : CommandTable::listMenu()) {
        // A null name stands for a separator, made as a separator action owned by the list.
        if (name) {
            list.addAction(m_menuBar->findChild<QAction*>(QString::fromLatin1(name)));
            continue;
        }
        auto* separator = new QAction(&list);
        separator->setSeparator(true);
        list.addAction(separator);
    }
    // ActionsContextMenu shows the actions added above as the list's context menu; adding them
    // also activates the list-only shortcuts on the list.
    list.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CommandControls::close()
{
    for (QAbstractButton* button : m_buttons)
        button->setEnabled(false);
}

void CommandControls::open(bool saveable)
{
    for (QAbstractButton* button : m_buttons)
        button->setEnabled(button != m_save || saveable);
}

void CommandControls::openQuitOnly()
{
    // Used while the other buttons stay closed, so the user can still quit.
    m_quit->setEnabled(true);
}

void CommandControls::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void CommandControls::hideSwitchedOff(const Settings& settings)
{
    for (auto it = m_switchable.cbegin(); it != m_switchable.cend(); ++it) {
        // Only switched-off keys are handled; nothing here makes an already hidden command visible
        // again.
        if (settings.featureEnabled(it.key()))
            continue;
        for (QObject* command : it.value()) {
            // The lists hold both buttons and menu actions, and each is hidden through its own
            // type.
            if (auto* widget = qobject_cast<QWidget*>(command))
                widget->setVisible(false);
            else if (auto* action = qobject_cast<QAction*>(command))
                action->setVisible(false);
        }
    }
}

void CommandControls::addLoginReminderEntry(MainWindow& window, QMenuBar* menuBar)
{
    // Relies on makeMenus having created the settings menu under this object name.
    QMenu* settings = menuBar->findChild<QMenu*>(QStringLiteral("MenuEinstellungen"));
    QAction* loginReminder = settings->addAction(QStringLiteral("Geburtstags-&Erinnerung bei der Anmeldung"));
    loginReminder->setObjectName(QStringLiteral("ErinnerungBeiAnmeldung1"));
    loginReminder->setCheckable(true);
    connect(loginReminder, &QAction::triggered, this,
            [&window, loginReminder](bool on) { loginReminder->setChecked(window.birthdays().setLoginReminder(on)); });
    // The entry may have been removed elsewhere (the desktop's own session settings), so look each time.
    connect(settings, &QMenu::aboutToShow, this,
            [&window, loginReminder] { loginReminder->setChecked(window.birthdays().loginReminderPresent()); });
}
