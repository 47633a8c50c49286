#pragma once

#include "AppServices.h"

#include <QList>
#include <QString>
#include <QWidget>

class AddressBook;
class AddressRecord;
struct MailSettings;

// What a command reaches of the window it runs in, and nothing more: the address book, the services,
// the status line, the selection and the record shown, and the operation lock.
class CommandContext
{
public:
    virtual AddressBook& book() const = 0;
    virtual const AppServices& services() const = 0;
    // The parent of a command's dialogs.
    virtual QWidget& window() = 0;
    // The data folder given on the command line, empty when none was.
    virtual QString dataDirOverride() const = 0;

    virtual QString statusText() const = 0;
    virtual void setStatus(const QString& text) = 0;
    // More about the status, shown when the pointer rests on it (the reason of a failure).
    virtual void setStatusDetail(const QString& text) = 0;
    // The end of a command: its status text, the lock opened, the list focused.
    virtual void finishCommand(const QString& status) = 0;

    // The selected row, or -1.
    virtual int selectedRow() const = 0;
    // For commands on the selected record: true when a row is selected; otherwise says so and gives the
    // list the focus.
    virtual bool requireSelection() = 0;
    // Selects row, which fills the editors, and scrolls it into view.
    virtual void selectRow(int row) = 0;
    virtual void focusList() = 0;
    enum class Focus
    {
        List,
        Name // the name editor of a record just added, when the user can see it; else the list
    };
    // After the list changed at row: selects it, updates the count, and the list counts as changed.
    virtual void showListChange(int row, Focus focus) = 0;
    // Adds records at their sorted places and selects the last one, as new records: the list changed.
    virtual void insertRecordsAndSelect(QList<AddressRecord> records) = 0;
    // The record as the editors show it, a value being typed included.
    virtual AddressRecord shownRecord() const = 0;
    virtual QString shownValue(int field) const = 0;
    // A chosen link: into the editor and at once into the selected record. A path the editor would refuse
    // is not taken; the status line says why.
    virtual void setLink(const QString& path) = 0;
    // The mail settings as the configuration dialog holds them, its changes not yet saved included.
    virtual MailSettings mailSettings() const = 0;

    // The operation lock: closes and opens the command buttons. A command holds it through an
    // OperationLock, which reopens it however the command ends.
    virtual void lockCommands() = 0;
    virtual void unlockCommands() = 0;
    virtual bool commandsLocked() const = 0;

protected:
    ~CommandContext() = default;
};
