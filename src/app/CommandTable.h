#pragma once

#include "RecordEditorPanel.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class MainWindow;

// The window's commands as data: where each button and menu entry goes, its caption and objectName, the
// feature switch that hides it, and what it runs.
namespace CommandTable {

// Where a command's button sits.
enum class Spot
{
    Column,    // the column beside the list
    Gap,       // a gap in that column, no button
    BottomRow, // under the list
    Menu,      // reached through the menus alone; the button stays hidden, for the operation lock
    Editor     // a picture button beside the editors
};

struct CommandButton
{
    Spot spot;
    QString text{}; // the caption; a picture button shows none
    const char* name = nullptr;
    QString featureKey{}; // the switch that hides it; none when empty
    std::function<void()> command{};
    RecordEditorPanel::Place place = RecordEditorPanel::Place::Names;
    QString hint{};
    const char* icon = ""; // a picture button's picture, by its IconLookup name
};

struct MenuEntry
{
    QString text{}; // empty: a separator
    const char* name = nullptr;
    QString featureKey{};
    std::function<void()> command{};
};

struct Menu
{
    QString title;
    const char* name;
    QList<MenuEntry> entries;
};

// The keys of a menu entry.
struct Shortcut
{
    const char* entry;
    QKeySequence keys;
    // The button whose operation the entry runs: while it is disabled, as while another operation runs, the
    // keys do nothing. Clicking the entry runs it whatever the button's state.
    const char* button;
    // Only while the record list has the focus: elsewhere the key keeps its meaning in the editors.
    bool listOnly = false;
};

// In the order they are laid out; the operation lock closes every one of them.
QList<CommandButton> buttons(MainWindow& window);
QList<Menu> menus(MainWindow& window);
QList<Shortcut> shortcuts();
// The record list's context menu: names of menu entries, in order; nullptr is a separator.
QList<const char*> listMenu();

} // namespace CommandTable
