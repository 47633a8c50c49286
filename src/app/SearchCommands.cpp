/*
 * Owns the search dialog as a child of the main window and hands it the current records and column
 * captions each time it opens. It also turns the dialog's signals into actions: a chosen result
 * selects the matching row and focuses the list, messages go to the prompt service, and export
 * requests go to the spreadsheet output.
 */
#include "SearchCommands.h"

#include "AddressBook.h"
#include "OutputCommands.h"
#include "dialogs/SearchDialog.h"
#include "platform/DialogRunner.h"
#include "platform/Spreadsheet.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

#include <QTreeView>

SearchCommands::SearchCommands(CommandContext& context, OutputCommands& output)
    : QObject(&context.window()), m_context(context), m_output(output), m_services(context.services())
{
    // Parented to the window, so one dialog lives as long as the window and is prepared again for
    // each opening.
    m_search = new SearchDialog(&context.window());
    connect(m_search, &SearchDialog::resultChosen, this, &SearchCommands::selectChosenRecord);
    connect(m_search, &SearchDialog::message, this, [this](const QString& text) { m_services.prompts.inform(text); });
    connect(m_search, &SearchDialog::exportRequested, this,
            [this](const QStringList& captions, const QList<QStringList>& rows) {
                // A failure shows nothing here; the result list keeps the focus either way.
                try {
                    m_output.exportList(captions, rows, QStringLiteral("Adressbuch"));
                } catch (const SpreadsheetError&) {
                }
            });
}

void SearchCommands::applySettings(const Settings& settings)
{
    m_search->setHiddenColumns(settings.hiddenSearchColumns);
}

void SearchCommands::openSearch(const QString& handOver)
{
    try {
        // Any std::exception from preparing or running the dialog ends in one error box instead of
        // reaching the event loop.
        m_search->prepare(&m_context.book().records().records(), m_context.book().records().captions(), handOver);
        m_services.dialogs.run(*m_search);
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler in der Suchfunktion aufgetreten!"));
    }
}

void SearchCommands::selectChosenRecord(const AddressRecord& chosen)
{
    // Results are copies; the record is found again by all its fields, the last of identical ones.
    const QList<AddressRecord>& records = m_context.book().records().records();
    // Walking backwards makes the last of equal rows win; e.g. identical records at rows 2 and 5
    // select row 5. With no match, nothing is selected.
    for (qsizetype row = records.size() - 1; row >= 0; --row) {
        if (records[row] == chosen) {
            m_context.selectRow(int(row));
            m_context.focusList();
            return;
        }
    }
}
