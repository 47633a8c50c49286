#pragma once

#include "birthdays/AgeDisplay.h"
#include "records/AddressRecord.h"

#include <QHash>
#include <QTabWidget>

class Clock;
class QCheckBox;
class DateField;
class QGroupBox;
class QLabel;
class QBoxLayout;
class QLineEdit;
class QToolButton;
class TextFieldValidator;

// The two-page editor of one record: 30 editors named after their fields, the read-only age fields,
// and the signals the main window binds to the selected row. It holds no record itself.
class RecordEditorPanel final : public QTabWidget
{
    Q_OBJECT

public:
    // clock gives the year a birthday gets back when "ohne Jahr" is cleared and no earlier year is known.
    explicit RecordEditorPanel(const Clock& clock, QWidget* parent = nullptr);

    // Shows the record; never counts as an edit.
    void fill(const AddressRecord& record);
    // The editor's value in the stored form: text as typed, a date as DateText, a flag "x" or empty.
    QString value(int field) const;
    QWidget* editor(int field) const { return m_editors.value(field); }
    // The 30 fields as the editors show them, dates as stored.
    AddressRecord record() const;
    // The field whose editor has the keyboard focus, or 0.
    int focusedField() const;
    // Makes what is typed into a date picker its date before the value is read on the way out: a lone
    // digit in the day or month waits there for a second one and is not yet the picker's date.
    void takeTypedText(int field);

    QDate birthday() const;
    QDate dateOfDeath() const;
    void showAge(const AgeDisplay& age);
    QString hiddenDaysSinceLast() const;

    void setLabels(const QStringList& labels);          // 30 editor labels
    void setGroupCaptions(const QStringList& captions); // record, address, private, business
    void setDaysLivedVisible(bool visible);
    // The database file's separator: the text editors refuse what its lines could not give back.
    void setSeparator(QChar separator);
    // Why the text editor of field would refuse text, or empty when it takes it.
    QString refusal(int field, QString text) const;
    void setGradient(const QColor& left, const QColor& right);

    // Where the icon buttons of the record's commands sit.
    enum class Place
    {
        Names,
        Address,
        PrivateMail,
        BusinessMail,
        Link
    };
    // An icon button at place showing the picture iconName (see IconLookup); hint is its tooltip and
    // accessible name.
    QToolButton* addButton(Place place, const char* name, const QString& hint, const QString& iconName);

signals:
    void editorEntered(int field);
    void editorLeft(int field);
    void birthdayEdited();
    void inputRefused(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* scrolling(QWidget* page);
    QWidget* buildGeneralPage();
    QWidget* buildMorePage();
    QLineEdit* textEditor(int field);
    DateField* dateEditor(int field);
    DateField* dateField(int field) const;
    QCheckBox* flagEditor(int field);
    QWidget* dateRow(int field);
    QLabel* labelFor(int field);
    QLineEdit* ageField(const char* name);
    void updateTabIcons();
    // "ohne Jahr" follows the birthday picker: ticked for the year 1604, and the year then hidden.
    void showBirthdayYear();
    void setBirthdayYearless(bool yearless);

    // Shows a value too long to lay out as an editor's text (a broken file, a pasted document): its start,
    // read-only, while the value itself is kept whole for the record.
    void showTooLong(QLineEdit* edit, int field, const QString& text);

    QList<QWidget*> m_pages; // the two pages inside their scroll areas
    QHash<int, QWidget*> m_editors;
    QHash<QObject*, int> m_fieldOf;
    QHash<int, QString> m_tooLong; // field -> the whole value of an editor that shows only its start
    QHash<int, QLabel*> m_labels;
    QList<TextFieldValidator*> m_validators;
    QList<QGroupBox*> m_recordGroups;
    QGroupBox* m_address = nullptr;
    QGroupBox* m_private = nullptr;
    QGroupBox* m_business = nullptr;
    const Clock& m_clock;
    QCheckBox* m_withoutYear = nullptr;
    int m_yearBeforeYearless = 0; // the year the birthday had before "ohne Jahr" was ticked, 0 for none
    QLineEdit* m_age = nullptr;
    QLineEdit* m_daysLived = nullptr;
    QLabel* m_daysLivedLabel = nullptr;
    QLineEdit* m_daysToNext = nullptr;
    QLineEdit* m_daysSinceLast = nullptr;
    QHash<Place, QBoxLayout*> m_buttonPlaces;
};
