#include "DateField.h"

#include "platform/Clock.h"
#include "records/DateText.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// Well below 1900, for birthdays without a year (1604); four-digit years only, as an earlier year would not
// give a stored date of ten characters.
QDate firstDate()
{
    return QDate(1000, 1, 1);
}

QDate lastDate()
{
    return QDate(9999, 12, 31);
}

// The day before the first date stands for "empty"; only a year before 1000, which no record holds, reaches it.
QDate emptyDate()
{
    return QDate(999, 12, 31);
}

} // namespace

DateField::DateField(const Clock& clock, QWidget* parent) : QDateEdit(parent), m_clock(clock)
{
    setDateRange(emptyDate(), lastDate());
    // A blank, because an empty special text would switch the special value off.
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // For the calendar button drawn at the right; the calendar behind it is this class's own.
    setCalendarPopup(true);
    // As wide as a full date, also while empty or showing day and month only, so the row does not jump.
    setMinimumWidth(sizeHint().width());
    setDate(emptyDate());

    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setDateRange(firstDate(), lastDate());
    m_calendar->setGridVisible(true);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::take);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateField::take);
}

void DateField::showStored(QStringView text)
{
    showDate(DateText::pickerDate(text));
}

QString DateField::stored() const
{
    return DateText::format(dateOrNoDate());
}

void DateField::showDate(QDate date)
{
    if (!date.isValid() || date == DateText::noDate() || date < firstDate())
        setDate(emptyDate());
    else
        setDate(date);
}

void DateField::clearDate()
{
    setDate(emptyDate());
}

bool DateField::isEmpty() const
{
    return date() == emptyDate();
}

QDate DateField::dateOrNoDate() const
{
    return isEmpty() ? DateText::noDate() : date();
}

void DateField::openCalendar()
{
    const QDate today = m_clock.today();
    QDate selected = today;
    int year = today.year();
    int month = today.month();
    if (!isEmpty()) {
        selected = date();
        month = date().month();
        if (DateText::yearUnknown(date())) {
            // 1604 is a marker, not a year to page through; a 29 February is selected in the leap year
            // before while the page stays on this year.
            selected = DateText::withYear(date(), year);
        } else {
            year = date().year();
        }
    }
    m_calendar->setSelectedDate(selected);
    m_calendar->setCurrentPage(year, month);

    const QSize size = m_calendar->sizeHint();
    const QRect screen = this->screen()->availableGeometry();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (at.y() + size.height() > screen.bottom())
        at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setX(qBound(screen.left(), at.x(), qMax(screen.left(), screen.right() - size.width())));
    m_calendar->resize(size);
    m_calendar->move(at);
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::take(QDate picked)
{
    m_calendar->close();
    // A day picked for a date without a year keeps the year unknown.
    showDate(!isEmpty() && DateText::yearUnknown(date()) ? DateText::withUnknownYear(picked) : picked);
    setFocus(Qt::PopupFocusReason);
}

void DateField::startFromToday()
{
    setDate(m_clock.today());
    setSelectedSection(sectionAt(0));
}

void DateField::focusInEvent(QFocusEvent* event)
{
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        if (!isReadOnly())
            openCalendar();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    // "15.03.1980" typed with its dots: the date edit has moved to the month after "15" already, and the dot
    // would move it on to the year.
    if (m_movedOn && typed.size() == 1 && typed.at(0).isPunct() && displayFormat().contains(typed)) {
        m_movedOn = false;
        event->accept();
        return;
    }
    // An empty field has no day, month and year to type into: today's give it them, and the digit goes
    // into the day, so a date is typed as in a filled field.
    if (digit && isEmpty() && !isReadOnly())
        startFromToday();
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = digit && currentSection() != before;
}

void DateField::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const auto control =
        style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, event->position().toPoint(), this);
    if (control != QStyle::SC_ComboBoxArrow) {
        QDateEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!isReadOnly())
        openCalendar();
}

bool DateField::focusNextPrevChild(bool next)
{
    // Tab leaves an empty field at once; there are no sections to step through.
    if (isEmpty())
        return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DateField::stepBy(int steps)
{
    // Up and down start an empty field at today rather than next to the stand-in.
    if (isEmpty()) {
        startFromToday();
        return;
    }
    QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const
{
    if (isEmpty() && !isReadOnly())
        return StepUpEnabled | StepDownEnabled;
    return QDateEdit::stepEnabled();
}

QValidator::State DateField::validate(QString& text, int& pos) const
{
    // All of the text deleted: the field is empty again.
    if (text.trimmed().isEmpty())
        return QValidator::Acceptable;
    return QDateEdit::validate(text, pos);
}

QDateTime DateField::dateTimeFromText(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return QDateTime(emptyDate(), QTime(0, 0));
    return QDateEdit::dateTimeFromText(text);
}
