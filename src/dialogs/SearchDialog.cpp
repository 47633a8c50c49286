/*
 * Runs the record search over a list that the caller lends through prepare, copies the hits into
 * the dialog's own result model and shows them. applyFilter fills the list from the search text,
 * and a header click re-sorts it. A double click, Return on the list or Auswahl übernehmen hands
 * the selected copy out through resultChosen and closes the dialog. prepare must come before a
 * search: without it there is no list, and every search finds nothing.
 */
#include "SearchDialog.h"

#include "RecordSearch.h"
#include "platform/RowHeightDelegate.h"
#include "platform/TextFieldValidator.h"
#include "records/RecordListModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg4"));
    setWindowTitle(QStringLiteral("Suchdialog"));
    // Owned by the dialog and reused across openings; prepare empties it.
    m_results = new RecordListModel(this);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("LabeledEditSucheFilter"));
    m_text->setToolTip(QStringLiteral(
        "Mehrere Suchwörter werden durch Leerzeichen getrennt. Alle Suchwörter müssen im Datensatz vorkommen."));
    m_text->setValidator(new TextFieldValidator(m_text));
    auto* textLabel = new QLabel(QStringLiteral("Such&text:"), this);
    textLabel->setBuddy(m_text);
    auto* search = new QPushButton(QStringLiteral("Suche"), this);
    search->setObjectName(QStringLiteral("ButtonSucheFilterSetzen"));
    // No button is auto-default, so Return in the text field runs the search through returnPressed
    // alone and never presses a focused button.
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &SearchDialog::applyFilter);
    connect(m_text, &QLineEdit::returnPressed, this, &SearchDialog::applyFilter);

    m_list = new QTreeView(this);
    RowHeightDelegate::install(*m_list);
    m_list->setObjectName(QStringLiteral("JvListViewSuche"));
    // Item views do not take their name from a buddy label.
    m_list->setAccessibleName(QStringLiteral("Suchergebnis"));
    m_list->setModel(m_results);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsClickable(true);
    m_list->setMinimumSize(760, 300);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &SearchDialog::headerClicked);
    connect(m_list, &QTreeView::doubleClicked, this, &SearchDialog::takeSelection);
    // Return on a result takes it over, as a double click does.
    m_list->installEventFilter(this);
    auto* listLabel = new QLabel(QStringLiteral("Such&ergebnis:"), this);
    listLabel->setBuddy(m_list);

    m_count = new QLabel(QStringLiteral("Anzahl: "), this);
    m_count->setObjectName(QStringLiteral("LabelSucheAnzahl"));

    auto* take = new QPushButton(QStringLiteral("Auswahl übernehmen"), this);
    take->setObjectName(QStringLiteral("ButtonSucheOK"));
    take->setAutoDefault(false);
    connect(take, &QPushButton::clicked, this, &SearchDialog::takeSelection);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("ButtonSucheAbbrechen"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* sheet = new QPushButton(QStringLiteral("Export --> XLS"), this);
    sheet->setObjectName(QStringLiteral("ButtonSucheExcelExport"));
    sheet->setAutoDefault(false);
    // The export takes the results in the model's present order, so a sort made by a header click
    // carries over into the sheet; the focus then goes back to the list.
    connect(sheet, &QPushButton::clicked, this, [this] {
        QList<QStringList> rows;
        for (const AddressRecord& record : m_results->records())
            rows.append(record.fields());
        emit exportRequested(m_results->captions(), rows);
        m_list->setFocus();
    });

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(search);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(sheet);
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addLayout(textRow);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void SearchDialog::setHiddenColumns(const QList<int>& columns)
{
    m_hiddenColumns = columns;
}

void SearchDialog::prepare(const QList<AddressRecord>* records, const QStringList& captions, const QString& handOver)
{
    // Only the pointer is kept: the list must outlive the searches run on it, and it is read again
    // at each search.
    m_records = records;
    m_results->clear();
    m_results->setCaptions(captions);
    for (int column = 0; column < m_results->columnCount(); ++column)
        m_list->header()->resizeSection(column, m_hiddenColumns.contains(column + 1) ? 0 : 120);
    m_list->header()->setSortIndicatorShown(false);
    // The sort indicator and the click state start over with each opening.
    m_clicks.reset();
    m_count->setText(QStringLiteral("Anzahl: "));
    m_text->setText(handOver);
}

QString SearchDialog::countText() const
{
    return m_count->text();
}

void SearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After search-as-you-type the user goes on typing behind the handed-over character.
    m_text->setFocus();
    // The cursor goes after the first character: behind a single handed-over letter it sits at the
    // end, and with no text it sits at 0.
    m_text->setCursorPosition(qMin(1, int(m_text->text().size())));
}

void SearchDialog::applyFilter()
{
    // Only a wholly empty text is refused; blanks alone pass and, split into the single empty
    // word, find nothing.
    if (m_text->text().isEmpty()) {
        emit message(QStringLiteral("Geben Sie bitte zuerst einen Suchtext ein!"));
        return;
    }
    m_count->setText(QStringLiteral("Anzahl: "));
    m_words = RecordSearch::splitWords(m_text->text());
    QList<AddressRecord> found;
    // Without prepare there is no list, and the result stays empty with Anzahl: 0.
    if (m_records) {
        for (const int index : RecordSearch::search(*m_records, m_words))
            found.append(m_records->at(index));
    }
    // Hits are copied out of the list in the list's order, and the results keep that order until a
    // header is clicked.
    m_results->setRecords(std::move(found));
    m_list->header()->setSortIndicatorShown(false);
    m_clicks.reset();
    m_count->setText(QStringLiteral("Anzahl: %1").arg(m_results->rowCount()));
    // The first result is chosen, and the keys move on from it once the list has the focus.
    if (m_results->rowCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_results->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SearchDialog::takeSelection()
{
    // Single selection gives at most one row; the first is taken.
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        emit message(QStringLiteral("Es wurde kein Suchergebnis ausgewählt!"));
        return;
    }
    // The copy held in the result model goes out, not a position in the caller's list.
    emit resultChosen(m_results->record(selected.constFirst().row()));
    accept();
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both take over the selection and are consumed, so the list
        // does not also act on the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeSelection();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::headerClicked(int section)
{
    // The order for this section comes from the click state, and the sort indicator shows the same
    // section and order.
    const Qt::SortOrder order = m_clicks.click(section);
    m_results->sortByColumn(section, order);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(section, order);
}
