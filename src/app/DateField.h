#pragma once

#include <QDateEdit>

class Clock;
class QCalendarWidget;

// A date picker that can also show no date: an empty field beside its calendar button. A plain date edit
// always shows some date, and the fields' "no date" (empty or 1900-01-01) would read as 1 January 1900.
// While the field is empty, date() holds minimumDate() as a stand-in: read dateOrNoDate() or stored().
class DateField final : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(const Clock& clock, QWidget* parent = nullptr);

    // Shows the date of a stored text; an empty, "1900-01-01" or unreadable text leaves the field empty.
    void showStored(QStringView text);
    // The date as stored in a record, "1900-01-01" while the field is empty.
    QString stored() const;
    // Shows date; DateText::noDate() or an invalid date empties the field.
    void showDate(QDate date);
    void clearDate();
    bool isEmpty() const;
    // The date shown, or DateText::noDate() while the field is empty.
    QDate dateOrNoDate() const;

    // Opens the calendar below the field: on the date's month, on today's month when the field is empty,
    // and for a date without a year (1604) on its month of this year. The button, F4 and Alt+Down open it.
    void openCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& text, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    void startFromToday();
    void take(QDate picked);

    const Clock& m_clock;
    QCalendarWidget* m_calendar = nullptr;
    // The last digit filled its section and moved on to the next: a dot typed now only confirms that.
    bool m_movedOn = false;
};
