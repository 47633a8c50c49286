#pragma once

#include "records/AddressRecord.h"
#include "records/ColumnSort.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeView;
class RecordListModel;

// "Suchdialog": the records that hold all the typed words, as copies of the list's rows, sorted like
// the main list. A chosen result is taken over by comparing all fields; the results can go to the
// spreadsheet.
class SearchDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit SearchDialog(QWidget* parent = nullptr);

    // Opening: no results, the main list's captions, the search text from the hand-over (may be empty).
    void prepare(const QList<AddressRecord>* records, const QStringList& captions, const QString& handOver);
    // Columns 1..30 whose width is set to 0.
    void setHiddenColumns(const QList<int>& columns);

    void applyFilter();
    void takeSelection();

    RecordListModel& results() const { return *m_results; }
    QStringList words() const { return m_words; }
    QString countText() const;

signals:
    // "Auswahl übernehmen" with a result selected.
    void resultChosen(const AddressRecord& record);
    // "Export --> XLS": the result list's captions and rows.
    void exportRequested(const QStringList& captions, const QList<QStringList>& rows);
    // A message for the user (empty search text, no result chosen).
    void message(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked(int section);

    const QList<AddressRecord>* m_records = nullptr;
    RecordListModel* m_results = nullptr;
    QLineEdit* m_text = nullptr;
    QTreeView* m_list = nullptr;
    QLabel* m_count = nullptr;
    QStringList m_words;
    QList<int> m_hiddenColumns;
    ColumnSort::ClickState m_clicks;
};
