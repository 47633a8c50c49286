/*
 * Carries out the list's add, copy and delete commands on the address book's record model. Each
 * command holds an OperationLock on the command context for its whole run and reports its start
 * and end in the status line. The changed row goes to showListChange together with the editor or
 * list that should take the focus. Refusals and the delete question go through the user prompts
 * service.
 */
#include "RecordCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "carddav/CardIdentity.h"
#include "platform/UserPrompts.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

namespace {

// The record as the user knows it, by name, for a question about it. A name as long as a pasted document
// is cut: a message box would lay it out for minutes.
QString nameOf(const AddressRecord& record)
{
    // Both parts are trimmed, so a part of only spaces counts as empty. They are joined as "last,
    // first", or the one that is not empty stands alone: last "Meier" with an empty first gives
    // "Meier".
    const QString last = record.field(Field::NachnameFirma).trimmed();
    const QString first = record.field(Field::Vorname).trimmed();
    QString name = first.isEmpty() ? last : last.isEmpty() ? first : last + QStringLiteral(", ") + first;
    if (name.isEmpty())
        return QStringLiteral("(ohne Namen)");
    // A name of 130 characters keeps its first 100 and gains an ellipsis, 101 characters in all.
    constexpr qsizetype kLongest = 100;
    if (name.size() > kLongest)
        name = name.first(kLongest) + u'…';
    return name;
}

} // namespace

RecordCommands::RecordCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

void RecordCommands::newRecord()
{
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Neuer Datensatz wird eingefügt!"));
    // The new, empty record goes at the end of the list. The row appendRecord returns is selected,
    // with the focus in the name editor so the user can type straight away.
    m_context.showListChange(m_context.book().records().appendRecord(AddressRecord()), CommandContext::Focus::Name);
    m_context.setStatus(QStringLiteral("Neuer Datensatz erfolgreich eingefügt!"));
}

void RecordCommands::copyRecord()
{
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz wird kopiert!"));
    const int row = m_context.selectedRow();
    // With no selection the row is negative: the user is told and nothing is inserted.
    if (row < 0) {
        const QString text = QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!");
        m_services.prompts.inform(text);
        m_context.setStatus(text);
        return;
    }
    RecordListModel& records = m_context.book().records();
    // The copy is another person's card from now on, not a second record of the same one.
    const AddressRecord copy =
        CardIdentity::withUid(records.record(row), QString(), m_context.book().settings().separator);
    // The row insertRecord returns is shown with the focus on the name, so the user goes on
    // editing the copy and not the original.
    m_context.showListChange(records.insertRecord(copy), CommandContext::Focus::Name);
    m_context.setStatus(QStringLiteral("Datensatz erfolgreich kopiert!"));
}

void RecordCommands::deleteRecord()
{
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz wird gelöscht!"));
    RecordListModel& records = m_context.book().records();
    const int row = m_context.selectedRow();
    QString refusal;
    // Fewer than two records refuses before the selection is checked, so the list always keeps at
    // least one record.
    if (records.rowCount() < 2)
        refusal = QStringLiteral("Letzter Datensatz kann nicht gelöscht werden! Sie können ihn aber abändern!");
    else if (row < 0)
        refusal = QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!");

    // A refusal is both shown and left in the status line. Otherwise the user is asked, with No as
    // the default answer, before anything is removed.
    if (!refusal.isEmpty()) {
        m_services.prompts.inform(refusal);
        m_context.setStatus(refusal);
    } else if (!m_services.prompts.ask(QStringLiteral("Soll der ausgewählte Datensatz wirklich gelöscht werden?\n") +
                                           nameOf(records.record(row)),
                                       UserPrompts::Default::No)) {
        m_context.setStatus(QStringLiteral("Datensatz-Löschung abgebrochen!"));
    } else {
        records.removeRecord(row);
        // The selection moves to the record above the deleted one, or to the first when row 0
        // went: deleting row 3 selects row 2.
        m_context.showListChange(row > 0 ? row - 1 : 0, CommandContext::Focus::List);
        m_context.setStatus(QStringLiteral("Datensatz erfolgreich gelöscht!"));
    }
    // Every path, whether refused, cancelled or done, ends with the list focused.
    m_context.focusList();
}
