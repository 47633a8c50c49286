/*
 * Builds the record editor as a two-page tab widget and moves values between an AddressRecord and
 * its field editors. textEditor, dateEditor and flagEditor each register their editor in m_editors
 * and m_fieldOf, so fill, value and the focus filter can go from field number to widget and back.
 * fill writes a record in with signals blocked, and record reads every field back out.
 * editorEntered and editorLeft tell the owner when a visit to a field starts and ends. Texts too
 * long to edit are kept whole in m_tooLong, so they come back unchanged while only a cut copy is
 * shown.
 */
#include "RecordEditorPanel.h"

#include "DateField.h"
#include "platform/Clock.h"
#include "platform/IconLookup.h"
#include "platform/ReadableColour.h"
#include "platform/TextFieldValidator.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Draws the tab's marker: a 10-pixel circle inset by one pixel in a transparent 12-pixel square,
// orange for the current tab and grey for the others.
QIcon tabImage(bool active)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(active ? QColor(255, 128, 0) : QColor(170, 170, 170));
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

// Asks for the whole page, so the window shows it unscrolled wherever the screen has room; a plain scroll
// area asks for a fixed few lines.
class PageScrollArea final : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        // Adds the vertical bar's width, so that if the bar does appear it does not cover part of
        // the page.
        const int frame = 2 * frameWidth();
        // With no page set, the hint is only the frame and the scroll bar.
        const QSize page = widget() ? widget()->sizeHint() : QSize();
        return page + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

} // namespace

RecordEditorPanel::RecordEditorPanel(const Clock& clock, QWidget* parent) : QTabWidget(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("PageControl1"));
    // Each page passes through scrolling, which appends it to m_pages. setGradient styles those
    // pages below, and setGroupCaptions names the group boxes the builders create.
    addTab(scrolling(buildGeneralPage()), QStringLiteral("Allgemeines"));
    addTab(scrolling(buildMorePage()), QStringLiteral("Weiteres"));
    // Connected only after both tabs exist; the direct call below draws the first icons.
    connect(this, &QTabWidget::currentChanged, this, &RecordEditorPanel::updateTabIcons);
    updateTabIcons();
    setGradient(QColor(255, 255, 0), QColor(255, 128, 0));
    // The captions are given in the order setGroupCaptions reads them: 0 for the record groups, 1
    // for the address, 2 for private, 3 for business.
    setGroupCaptions({QStringLiteral("Datensatz"), m_address->title(), m_private->title(), m_business->title()});
}

// A page scrolls instead of forcing its height on the window, so the list and its buttons below stay on
// a small screen.
QWidget* RecordEditorPanel::scrolling(QWidget* page)
{
    // The page is kept for setGradient, which styles the page itself rather than the scroll area
    // around it.
    m_pages.append(page);
    auto* area = new PageScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Rollbereich"));
    // Widget-resizable, so the page stretches to the area's width and its background fills it.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The editors take the focus, and the area scrolls to each of them.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(page);
    return area;
}

void RecordEditorPanel::updateTabIcons()
{
    for (int i = 0; i < count(); ++i)
        setTabIcon(i, tabImage(i == currentIndex()));
}

// Call only after the field's editor exists, because the buddy is looked up in m_editors. addText
// and the date rows create the editor first for this reason.
QLabel* RecordEditorPanel::labelFor(int field)
{
    auto* label = new QLabel(Field::describe(field).label);
    label->setObjectName(QStringLiteral("LabelFeld%1").arg(field));
    label->setBuddy(m_editors.value(field));
    m_labels.insert(field, label);
    return label;
}

QLineEdit* RecordEditorPanel::textEditor(int field)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(Field::describe(field).editorName);
    edit->setAccessibleName(Field::describe(field).caption);
    // QLineEdit cuts at 32767 characters by default; a long note from a file or a vCard must come back
    // whole when the editor is left and the record written.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // "|" until the window knows the file's separator: a new database file always starts with it.
    auto* validator = new TextFieldValidator(u'|', edit);
    // Every validator is kept so that setSeparator can later hand each one the file's separator.
    edit->setValidator(validator);
    m_validators.append(validator);
    // A refused keystroke is passed on with the validator's reason, so the owner can say why.
    connect(edit, &QLineEdit::inputRejected, this, [this, validator] { emit inputRefused(validator->reason()); });
    // Any text put in from elsewhere (a cleared record, a pasted value) replaces a value shown only in part.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field] {
        // remove returns true only when the field held a cut value; the editor then becomes
        // editable again and loses the hint. fill blocks signals, so its own setText never reaches
        // this handler.
        if (m_tooLong.remove(field)) {
            edit->setReadOnly(false);
            edit->setToolTip(QString());
        }
    });
    // The panel watches the editor's focus events in order to emit editorEntered and editorLeft.
    edit->installEventFilter(this);
    m_editors.insert(field, edit);
    m_fieldOf.insert(edit, field);
    return edit;
}

DateField* RecordEditorPanel::dateEditor(int field)
{
    auto* picker = new DateField(m_clock);
    picker->setObjectName(Field::describe(field).editorName);
    picker->setAccessibleName(Field::describe(field).caption);
    picker->installEventFilter(this);
    if (field == Field::Geburtstag) {
        // Also when the field is emptied; the signal's date is then only the field's stand-in.
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            // Matches the year display and the check box to the new date, then tells the owner
            // about the change.
            showBirthdayYear();
            emit birthdayEdited();
        });
    }
    m_editors.insert(field, picker);
    m_fieldOf.insert(picker, field);
    return picker;
}

DateField* RecordEditorPanel::dateField(int field) const
{
    // The static_cast holds only for fields whose editor dateEditor created: Geburtstag, Jahrestag
    // and Todestag.
    return static_cast<DateField*>(m_editors.value(field));
}

QCheckBox* RecordEditorPanel::flagEditor(int field)
{
    auto* box = new QCheckBox(Field::describe(field).label);
    box->setObjectName(Field::describe(field).editorName);
    box->installEventFilter(this);
    m_editors.insert(field, box);
    m_fieldOf.insert(box, field);
    // A null label marks a field whose caption is the check box's own text; setLabels then sets
    // the caption on the box.
    m_labels.insert(field, nullptr);
    return box;
}

// A date picker, a button that clears it back to "no date", and the flag that leaves it out of the check.
QWidget* RecordEditorPanel::dateRow(int field)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    DateField* picker = dateEditor(field);
    layout->addWidget(picker);
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("ButtonDatumLoeschen%1").arg(field));
    clear->setIcon(IconLookup::icon(QStringLiteral("clear-date")));
    clear->setToolTip(QStringLiteral("Datum löschen"));
    clear->setAccessibleName(QStringLiteral("Datum löschen"));
    connect(clear, &QToolButton::clicked, this, [picker] {
        // Through the focus, so the cleared date is entered and written like a typed one.
        picker->setFocus(Qt::OtherFocusReason);
        picker->clearDate();
    });
    layout->addWidget(clear);
    if (field == Field::Geburtstag) {
        m_withoutYear = new QCheckBox(QStringLiteral("ohne Jahr"));
        m_withoutYear->setObjectName(QStringLiteral("CheckBoxGeburtstagOhneJahr"));
        m_withoutYear->setAccessibleName(QStringLiteral("Geburtstag ohne Jahr"));
        m_withoutYear->setToolTip(
            QStringLiteral("Das Geburtsjahr ist unbekannt: kein Alter, nur Tag und Monat zählen."));
        // clicked, not toggled: only the user's click changes the date, never the picker's own update.
        connect(m_withoutYear, &QCheckBox::clicked, this, &RecordEditorPanel::setBirthdayYearless);
        layout->addWidget(m_withoutYear);
    }
    // Each date has its own flag. Geburtstag takes GeburtstagDeaktiviert, Jahrestag takes
    // JahrestagDeaktiviert, and any other field, here only Todestag, takes TodestagDeaktiviert.
    const int flag = field == Field::Geburtstag  ? Field::GeburtstagDeaktiviert
                     : field == Field::Jahrestag ? Field::JahrestagDeaktiviert
                                                 : Field::TodestagDeaktiviert;
    layout->addWidget(flagEditor(flag));
    layout->addStretch(1);
    return row;
}

// Keeps the check box and the display format in step with the birthday. A date whose year is
// unknown shows as dd.MM. and checks the box; any other date shows its year and clears the box.
void RecordEditorPanel::showBirthdayYear()
{
    DateField* picker = dateField(Field::Geburtstag);
    const bool yearless = DateText::yearUnknown(picker->dateOrNoDate());
    m_withoutYear->setChecked(yearless);
    const QString format = yearless ? QStringLiteral("dd.MM.") : QStringLiteral("dd.MM.yyyy");
    if (picker->displayFormat() != format)
        picker->setDisplayFormat(format);
}

void RecordEditorPanel::setBirthdayYearless(bool yearless)
{
    DateField* picker = dateField(Field::Geburtstag);
    // No day and month to keep: the box stays clear and the field empty.
    if (picker->isEmpty()) {
        showBirthdayYear();
        return;
    }
    const QDate date = picker->date();
    QDate changed;
    // Checking the box remembers the year Y and stores the same day and month with an unknown
    // year. Unchecking brings back Y, or the current year if the record was loaded already without
    // a year.
    if (yearless) {
        // fill resets this to 0 for each record, so a remembered year never passes from one record
        // to the next.
        m_yearBeforeYearless = date.year();
        changed = DateText::withUnknownYear(date);
    } else {
        // Back to the year it had, else this year.
        changed = DateText::withYear(date, m_yearBeforeYearless > 0 ? m_yearBeforeYearless : m_clock.today().year());
    }
    // Through the focus, so the changed date is entered and written like a typed one.
    picker->setFocus(Qt::OtherFocusReason);
    picker->showDate(changed);
    // The year is what the user types next.
    if (!yearless)
        picker->setSelectedSection(QDateTimeEdit::YearSection);
}

// Read-only and out of the tab order, and painted in the window colour so that it reads as a
// display rather than an editor.
QLineEdit* RecordEditorPanel::ageField(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMaximumWidth(90);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    edit->setPalette(grey);
    return edit;
}

QToolButton* RecordEditorPanel::addButton(Place place, const char* name, const QString& hint, const QString& iconName)
{
    // The page builders must have run first, so that every Place has its layout in m_buttonPlaces.
    // Otherwise value returns null and addWidget is called on nothing.
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(IconLookup::icon(iconName));
    // The pictures are drawn on a 24 grid: at the style's 16 pixels the three copy buttons blur into one.
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    m_buttonPlaces.value(place)->addWidget(button);
    return button;
}

QWidget* RecordEditorPanel::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Allgemeines"));
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Datensatz"));
    group->setObjectName(QStringLiteral("Datensatz"));
    m_recordGroups.append(group);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);

    // Each labelled text field takes two grid columns: the label at column and the editor at
    // column + 1.
    auto addText = [this](QGridLayout* layout, int row, int column, int field) {
        QLineEdit* edit = textEditor(field);
        layout->addWidget(labelFor(field), row, column);
        layout->addWidget(edit, row, column + 1);
    };
    addText(grid, 0, 0, Field::NachnameFirma);
    addText(grid, 0, 2, Field::Vorname);
    // A vertical place spans three rows, beside the three address lines; a horizontal place takes
    // a single cell.
    const auto place = [this](Place where, QGridLayout* layout, int row, int column, Qt::Orientation orientation) {
        auto* box = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        box->setSpacing(2);
        layout->addLayout(box, row, column, orientation == Qt::Vertical ? 3 : 1, 1);
        m_buttonPlaces.insert(where, box);
    };
    place(Place::Names, grid, 0, 4, Qt::Horizontal);

    m_address = new QGroupBox(QStringLiteral("Anschrift"));
    m_address->setObjectName(QStringLiteral("LabelAnschrift"));
    auto* address = new QGridLayout(m_address);
    addText(address, 0, 0, Field::Strasse);
    addText(address, 1, 0, Field::PLZ);
    addText(address, 2, 0, Field::Wohnort);
    place(Place::Address, address, 0, 2, Qt::Vertical);
    grid->addWidget(m_address, 1, 0, 1, 4);

    m_private = new QGroupBox(QStringLiteral("Privat"));
    m_private->setObjectName(QStringLiteral("LabelPrivat"));
    auto* privateGrid = new QGridLayout(m_private);
    m_business = new QGroupBox(QStringLiteral("Geschäftlich"));
    m_business->setObjectName(QStringLiteral("LabelGeschaeftlich"));
    auto* businessGrid = new QGridLayout(m_business);
    // The four private fields and the four business fields are numbered one after another from
    // PTelefon and GTelefon, one row each.
    for (int i = 0; i < 4; ++i) {
        addText(privateGrid, i, 0, Field::PTelefon + i);
        addText(businessGrid, i, 0, Field::GTelefon + i);
    }
    // The mail buttons sit beside the fourth row of each group.
    place(Place::PrivateMail, privateGrid, 3, 2, Qt::Horizontal);
    place(Place::BusinessMail, businessGrid, 3, 2, Qt::Horizontal);
    grid->addWidget(m_private, 2, 0, 1, 2);
    grid->addWidget(m_business, 2, 2, 1, 2);

    QWidget* birthday = dateRow(Field::Geburtstag);
    grid->addWidget(labelFor(Field::Geburtstag), 3, 0);
    grid->addWidget(birthday, 3, 1, 1, 3);

    auto* ageRow = new QHBoxLayout;
    m_age = ageField("EditAlter");
    m_daysLived = ageField("EditLebtage");
    m_daysToNext = ageField("EditNochTage");
    m_daysSinceLast = ageField("EditDanachTage");
    // Hidden from the start, but showAge still sets its text and hiddenDaysSinceLast reads it.
    m_daysSinceLast->hide();
    auto addAge = [ageRow](const QString& text, QLineEdit* edit) {
        auto* label = new QLabel(text);
        label->setBuddy(edit);
        ageRow->addWidget(label);
        ageRow->addWidget(edit);
        return label;
    };
    addAge(QStringLiteral("Alter:"), m_age);
    // Only this label is kept, so setDaysLivedVisible can hide it together with its field.
    m_daysLivedLabel = addAge(QStringLiteral("Lebtage:"), m_daysLived);
    m_daysLivedLabel->setObjectName(QStringLiteral("LabelLebtage"));
    addAge(QStringLiteral("Tage bis zum Geburtstag:"), m_daysToNext);
    ageRow->addWidget(m_daysSinceLast);
    ageRow->addStretch(1);
    grid->addLayout(ageRow, 4, 1, 1, 3);

    addText(grid, 5, 0, Field::Sonstiges);
    // Columns 1 and 3 hold the editors and take the extra width, while the labels keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addStretch(1);
    return page;
}

QWidget* RecordEditorPanel::buildMorePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Weiteres"));
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Datensatz"));
    group->setObjectName(QStringLiteral("Datensatz2"));
    m_recordGroups.append(group);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);

    QLineEdit* link = textEditor(Field::Link);
    link->setToolTip(QStringLiteral(
        "Es kann eine Datei oder eine Internetseite angegeben werden.\nEine Internetseite muss mit \"www.\" oder "
        "\"http:\" beginnen.\nEine Datei kann auch über den Button \"Ändern\" ausgewählt werden.\nWird anstatt "
        "einer Datei ein Ordner angegeben, dann wird dieser beim Öffnen in einem Explorerfenster geöffnet."));
    grid->addWidget(labelFor(Field::Link), 0, 0);
    grid->addWidget(link, 0, 1, 1, 3);
    auto* linkButtons = new QHBoxLayout;
    linkButtons->setSpacing(2);
    grid->addLayout(linkButtons, 0, 4);
    m_buttonPlaces.insert(Place::Link, linkButtons);
    for (int field : {int(Field::Jahrestag), int(Field::Todestag)}) {
        QWidget* row = dateRow(field);
        const int line = field == Field::Jahrestag ? 1 : 2;
        grid->addWidget(labelFor(field), line, 0);
        grid->addWidget(row, line, 1, 1, 3);
    }
    for (int field = Field::FirstFree; field <= Field::LastFree; ++field) {
        const int index = field - Field::FirstFree;
        const int line = 3 + index / 2;
        const int column = (index % 2) * 2;
        QLineEdit* edit = textEditor(field);
        grid->addWidget(labelFor(field), line, column);
        grid->addWidget(edit, line, column + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addStretch(1);
    return page;
}

bool RecordEditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A calendar or context menu popping up is still the same visit to the editor.
        if (reason != Qt::PopupFocusReason && m_fieldOf.contains(watched)) {
            const int field = m_fieldOf.value(watched);
            if (event->type() == QEvent::FocusIn)
                emit editorEntered(field);
            else
                emit editorLeft(field);
        }
    }
    // The event is always passed on: the filter only watches and never swallows focus changes.
    return QTabWidget::eventFilter(watched, event);
}

void RecordEditorPanel::fill(const AddressRecord& record)
{
    // Each editor's signals are blocked while it is filled, so loading a record does not look like
    // typing: no textChanged, dateChanged or birthday signal fires.
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        const QString text = record.field(it.key());
        switch (Field::describe(it.key()).kind) {
        case Field::Kind::Text:
            showTooLong(static_cast<QLineEdit*>(it.value()), it.key(), text);
            break;
        case Field::Kind::Date:
            static_cast<DateField*>(it.value())->showStored(text);
            break;
        case Field::Kind::Flag:
            static_cast<QCheckBox*>(it.value())->setChecked(Field::isFlagSet(text));
            break;
        }
    }
    // A freshly loaded record has no remembered year, so unchecking "ohne Jahr" falls back to the
    // current year unless the box was checked on this record first.
    m_yearBeforeYearless = 0;
    // Needed because the blocked dateChanged did not run showBirthdayYear during the fill.
    showBirthdayYear();
}

void RecordEditorPanel::showTooLong(QLineEdit* edit, int field, const QString& text)
{
    // Laying out millions of characters would hold the window for many seconds and gigabytes.
    constexpr qsizetype kLongest = 100'000;
    constexpr qsizetype kShown = 1'000;
    // Up to 100,000 characters the text is shown whole and can be edited. A text of 250,000
    // characters instead shows its first 1,000 plus an ellipsis, read-only, and value returns the
    // whole text from m_tooLong.
    if (text.size() <= kLongest) {
        m_tooLong.remove(field);
        edit->setReadOnly(false);
        edit->setToolTip(QString());
        edit->setText(text);
        return;
    }
    edit->setText(text.first(kShown) + u'…');
    edit->setReadOnly(true);
    edit->setToolTip(QStringLiteral("Dieser Wert ist mit %L1 Zeichen zu lang zum Bearbeiten; "
                                    "er bleibt beim Speichern unverändert.")
                         .arg(text.size()));
    // Inserted after setText, so the textChanged handler cannot remove the entry even when signals
    // are not blocked.
    m_tooLong.insert(field, text);
}

AddressRecord RecordEditorPanel::record() const
{
    // Builds a fresh record from fields 1 to kFieldCount. value casts whatever m_editors holds, so
    // every field number in that range must have an editor.
    AddressRecord r;
    for (int field = 1; field <= AddressRecord::kFieldCount; ++field)
        r.setField(field, value(field));
    return r;
}

QString RecordEditorPanel::value(int field) const
{
    QWidget* editor = m_editors.value(field);
    switch (Field::describe(field).kind) {
    case Field::Kind::Text:
        // A cut text returns the whole stored value, so writing the record leaves it unchanged.
        if (const auto whole = m_tooLong.constFind(field); whole != m_tooLong.cend())
            return *whole;
        return static_cast<QLineEdit*>(editor)->text();
    case Field::Kind::Date:
        return static_cast<DateField*>(editor)->stored();
    case Field::Kind::Flag:
        return Field::flagText(static_cast<QCheckBox*>(editor)->isChecked());
    }
    return {};
}

int RecordEditorPanel::focusedField() const
{
    // Returns 0, meaning no field, when no editor has the focus; field numbers start at 1.
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        if (it.value()->hasFocus())
            return it.key();
    }
    return 0;
}

void RecordEditorPanel::takeTypedText(int field)
{
    // Only date pickers need this, because their typed text is not a date until it is interpreted.
    // For text and flag fields qobject_cast gives null and nothing happens.
    if (auto* picker = qobject_cast<DateField*>(m_editors.value(field)))
        picker->interpretText();
}

QDate RecordEditorPanel::birthday() const
{
    return dateField(Field::Geburtstag)->dateOrNoDate();
}

QDate RecordEditorPanel::dateOfDeath() const
{
    return dateField(Field::Todestag)->dateOrNoDate();
}

void RecordEditorPanel::showAge(const AgeDisplay& age)
{
    m_age->setText(age.age);
    m_daysLived->setText(age.daysLived);
    m_daysToNext->setText(age.daysToNext);
    m_daysSinceLast->setText(age.daysSinceLast);
}

QString RecordEditorPanel::hiddenDaysSinceLast() const
{
    // Read back from the hidden field, which is the only place this text is kept.
    return m_daysSinceLast->text();
}

void RecordEditorPanel::setLabels(const QStringList& labels)
{
    // labels[field - 1] belongs to the field. A shorter list leaves the remaining captions as they
    // are, and a longer one is cut at kFieldCount.
    for (int field = 1; field <= AddressRecord::kFieldCount && field <= labels.size(); ++field) {
        if (QLabel* label = m_labels.value(field))
            label->setText(labels[field - 1]);
        else if (auto* box = qobject_cast<QCheckBox*>(m_editors.value(field)))
            box->setText(labels[field - 1]);
    }
}

void RecordEditorPanel::setGroupCaptions(const QStringList& captions)
{
    // Named explicitly: a group inside a group would otherwise be announced with the outer group's title,
    // and the record's group on each page by the page it is on.
    const auto name = [](QGroupBox* group, const QString& title, const QString& spoken) {
        group->setTitle(title);
        group->setAccessibleName(spoken);
    };
    for (QGroupBox* group : std::as_const(m_recordGroups)) {
        // The group sits in its page's layout, so its parent is the page, Allgemeines or Weiteres,
        // whose name is spoken after the caption.
        const QString page = group->parentWidget()->objectName();
        // value gives an empty string for a missing index, so a short caption list blanks the
        // titles rather than failing.
        name(group, captions.value(0), captions.value(0) + QStringLiteral(" – ") + page);
    }
    name(m_address, captions.value(1), captions.value(1));
    name(m_private, captions.value(2), captions.value(2));
    name(m_business, captions.value(3), captions.value(3));
}

void RecordEditorPanel::setDaysLivedVisible(bool visible)
{
    m_daysLivedLabel->setVisible(visible);
    m_daysLived->setVisible(visible);
}

void RecordEditorPanel::setSeparator(QChar separator)
{
    // Every text editor gets the new separator, so typing it into any field is refused once the
    // file's separator is known.
    for (TextFieldValidator* validator : m_validators)
        validator->setSeparator(separator);
}

QString RecordEditorPanel::refusal(int field, QString text) const
{
    // Checks text as if it had been typed into the field; text is taken by value because validate
    // may change it. A field that is not a text editor gives an empty string.
    const auto* edit = qobject_cast<QLineEdit*>(m_editors.value(field));
    const auto* validator = edit ? static_cast<const TextFieldValidator*>(edit->validator()) : nullptr;
    int position = 0;
    // Intermediate counts as a refusal just as Invalid does; only Acceptable text passes.
    if (!validator || validator->validate(text, position) == QValidator::Acceptable)
        return {};
    return validator->reason();
}

void RecordEditorPanel::setGradient(const QColor& left, const QColor& right)
{
    // The gradient is light whatever the desktop's theme; text drawn straight on it takes a colour for the
    // gradient, not the theme's (white on yellow in a dark theme). Editors keep the theme's colours.
    const QString text = ReadableColour::textOn({left, right}).name();
    for (QWidget* page : std::as_const(m_pages)) {
        // WA_StyledBackground lets a plain QWidget paint the style sheet's background.
        page->setAttribute(Qt::WA_StyledBackground);
        // The #name selector keeps the gradient on the page itself. Labels, check boxes and group
        // titles inside the page take the readable text colour.
        page->setStyleSheet(
            QStringLiteral("QWidget#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                           "stop:0 %2, stop:1 %3); }\n"
                           "QWidget#%1 QLabel, QWidget#%1 QCheckBox, QWidget#%1 QGroupBox { color: %4; }")
                .arg(page->objectName(), left.name(), right.name(), text));
    }
}
