/*
 * GoogleTest cases that drive the birthday dialogs through their widgets, each found by object
 * name. They cover the check list's colours, ticks and contrast in light and dark palettes,
 * measured on grabbed pixels. They also cover row height, sizing and the size kept between runs,
 * keyboard use, default buttons, the nothing-due notice's timer, titles, Escape and accessible
 * names. The helpers in the anonymous namespaces build entries, swap the application palette for
 * one scope, clear the kept size, and find rows of ink of a given hue in an image. Two pieces of
 * state outlive a dialog: the application palette, which ThemePalette restores, and the settings
 * group "TOKBottomDlg", which the size tests clear before they look at it.
 */
#include "birthdays/BirthdayListOptionsDialog.h"
#include "birthdays/BirthdayMailDialog.h"
#include "birthdays/CheckResultDialog.h"
#include "birthdays/NothingDueNotice.h"
#include "platform/ReadableColour.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The days value places the entry relative to today: negative is past, 0 is today and positive is
// ahead, as kEntries shows. The first name is left empty unless given.
BirthdayCheck::Entry entry(const QString& display, int days, const QString& first = {})
{
    BirthdayCheck::Entry e;
    e.display = display;
    e.days = days;
    e.firstName = first;
    return e;
}

// One past, one today and one upcoming entry, in that order. The first test expects them green,
// red and blue, and tells ticked rows apart by their first names.
const QList<BirthdayCheck::Entry> kEntries = {entry("vorgestern", -2, "Carl"), entry("heute", 0, "Eva"),
                                              entry("übermorgen", 2, "Anna")};

// Puts a desktop theme's palette in place for one test.
struct ThemePalette
{
    // Member initialisers run before the constructor body, so this captures the palette that was
    // in place before the swap. The destructor puts it back even when an ASSERT leaves the test
    // early.
    QPalette saved = QApplication::palette();
    explicit ThemePalette(const QPalette& palette) { QApplication::setPalette(palette); }
    ~ThemePalette() { QApplication::setPalette(saved); }
};

QPalette darkPalette()
{
    // Starts from the current palette so roles not set here keep their values.
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

QPalette lightPalette()
{
    // The selection colour is a mid blue, yet the contrast test still expects selected rows on
    // white.
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    return light;
}

// The size the check dialog keeps is per user; each test that looks at it starts without one.
void forgetDialogSize()
{
    // The same organisation and application pair the tests read back with QSettings. Removing the
    // group also removes its subkeys Size and PixelDensity.
    QSettings settings(QStringLiteral("Kontura"), QStringLiteral("Kontura"));
    settings.remove(QStringLiteral("TOKBottomDlg"));
}

// Pixels of the entry's hue, however light or dark: the text, not the background or the check box.
bool ofHue(QColor pixel, const QColor& entryColour)
{
    // Rejects greys, including anti-aliased edges blended toward the background, and near-black or
    // near-white pixels. This also keeps out achromatic colours, whose hue would be -1.
    if (pixel.hslSaturationF() < 0.35f || pixel.lightnessF() < 0.08f || pixel.lightnessF() > 0.95f)
        return false;
    // Hue is a fraction of the circle, so the distance wraps. Hues 0.99 and 0.01 give 0.98, whose
    // complement 0.02 is below 20/360 ≈ 0.056, so they match.
    const float distance = qAbs(pixel.hslHueF() - entryColour.hslHueF());
    return qMin(distance, 1.0f - distance) < 20.0f / 360;
}

// The first and the last pixel row of rect that hold text in the entry's hue; {-1, -1} without any.
std::pair<int, int> inkRows(const QImage& image, const QRect& rect, const QColor& entryColour)
{
    std::pair<int, int> rows(-1, -1);
    // Both ranges are clamped to the image, so a rect reaching past its edges is safe to scan.
    for (int y = qMax(rect.top(), 0); y <= qMin(rect.bottom(), image.height() - 1); ++y) {
        for (int x = qMax(rect.left(), 0); x <= qMin(rect.right(), image.width() - 1); ++x) {
            if (ofHue(image.pixelColor(x, y), entryColour)) {
                // The first row with ink is set once; the last is updated on every row with ink.
                // Blank rows in between do not split the span.
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                // One matching pixel is enough to count the row, so the rest of it is skipped.
                break;
            }
        }
    }
    return rows;
}

// Rows run oldest past first, with days -past to -1, then today's at 0, then ahead at 1 to ahead.
// First names are P, H and B with the index. For example, entriesAround(4, 2, 8) gives 14 entries:
// rows 0–3 past, 4–5 today (H0, H1), and 6–13 ahead, where row 9 is B3 at 4 days.
QList<BirthdayCheck::Entry> entriesAround(int past, int today, int ahead)
{
    QList<BirthdayCheck::Entry> entries;
    for (int i = 0; i < past; ++i)
        entries.append(entry(QString("Geburtstag: Person %1 wurde vor %2 Tagen 40 Jahre alt").arg(i).arg(past - i),
                             i - past, QString("P%1").arg(i)));
    for (int i = 0; i < today; ++i)
        entries.append(entry(QString("Geburtstag: Heute %1 wird heute 50 Jahre alt").arg(i), 0, QString("H%1").arg(i)));
    for (int i = 0; i < ahead; ++i)
        entries.append(entry(QString("Geburtstag: Bald %1 wird in %1 Tagen 60 Jahre alt").arg(i + 1), i + 1,
                             QString("B%1").arg(i)));
    return entries;
}

} // namespace

TEST(CheckResultDialog, ListsEntriesInTheirColoursAndClearsTicksOnRefill)
{
    CheckResultDialog dialog;
    // The dialog's own list, looked up by its object name.
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    dialog.showEntries(kEntries);
    ASSERT_EQ(list->count(), 3);
    // Expected text colours in kEntries order: past green, today red, upcoming blue.
    const QList<QColor> colours = {QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0xFF)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->item(i)->text(), kEntries[i].display);
        EXPECT_EQ(list->item(i)->foreground().color(), colours[i]) << i;
    }

    // Ticked in reverse order: tickedEntries follows row order, so Carl comes before Anna.
    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    const auto ticked = dialog.tickedEntries();
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(ticked[0].firstName, QStringLiteral("Carl"));
    EXPECT_EQ(ticked[1].firstName, QStringLiteral("Anna"));

    // Refilling with the same entries must not carry the earlier ticks over.
    dialog.showEntries(kEntries);
    EXPECT_TRUE(dialog.tickedEntries().isEmpty());
}

// Red, green and blue text, selected (on white) or not (on the list's own background), in a light and a
// dark theme: each reads with at least the contrast the accessibility guidelines ask for.
TEST(CheckResultDialog, EntriesReadWellSelectedOrNotInLightAndDarkThemes)
{
    const QList<std::pair<const char*, QPalette>> themes = {{"light", lightPalette()}, {"dark", darkPalette()}};
    const QList<BirthdayCheck::Entry> entries = {entry("VORBEI VORBEI VORBEI", -1), entry("HEUTE HEUTE HEUTE", 0),
                                                 entry("BALD BALD BALD BALD", 5)};
    for (const auto& [themeName, palette] : themes) {
        const ThemePalette theme(palette);
        for (int selectedRow = 0; selectedRow < entries.size(); ++selectedRow) {
            CheckResultDialog dialog;
            auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
            dialog.showEntries(entries);
            dialog.show();
            list->setCurrentRow(selectedRow);
            // Lets the show and the new current row be painted before the grab.
            QApplication::processEvents();
            const QImage shot = list->viewport()->grab().toImage();
            for (int row = 0; row < entries.size(); ++row) {
                const bool selected = row == selectedRow;
                const std::string what =
                    std::string(themeName) + " row " + std::to_string(row) + (selected ? " selected" : " not selected");
                const QRect rect = list->visualItemRect(list->item(row));
                // Sampled 3 px inside the row's right edge, beside the short text, so the pixel is
                // background. Selected rows are expected on white in both themes, not on the
                // palette's highlight.
                const QColor background = shot.pixelColor(rect.right() - 3, rect.center().y());
                EXPECT_EQ(background, selected ? QColor(Qt::white) : palette.color(QPalette::Base)) << what;

                // Only pixels of the entry's hue inside a 2 px margin count. The best ratio among
                // them must reach the minimum, so the solid core of the glyphs decides rather than
                // their faded edges.
                const QColor entryColour = CheckResultDialog::colourOf(entries[row].colour());
                double best = 0;
                for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y) {
                    for (int x = rect.left() + 2; x < rect.right() - 1; ++x) {
                        const QColor pixel = shot.pixelColor(x, y);
                        if (ofHue(pixel, entryColour))
                            best = qMax(best, ReadableColour::contrastRatio(pixel, background));
                    }
                }
                EXPECT_GE(best, ReadableColour::kMinimumContrast) << what;
            }
        }
    }
}

TEST(CheckResultDialog, RowsAreTallEnoughForCapitalUmlautsAtAnyFontSizeAndDensity)
{
    const QString text = QStringLiteral("ÖZTÜRK Ärger");
    // Each font size is tried at three device pixel ratios.
    for (const int pixelSize : {8, 11, 13, 17, 24, 40}) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const std::string what = std::to_string(pixelSize) + " px at " + std::to_string(ratio);
            CheckResultDialog dialog;
            auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
            QFont font = list->font();
            font.setPixelSize(pixelSize);
            list->setFont(font);
            list->setFocusPolicy(Qt::NoFocus); // no frame for the keyboard focus: only the text is the row's colour
            dialog.showEntries({entry(text, 0)});
            dialog.show();
            QApplication::processEvents();

            // The image has the viewport's size in device pixels. With its ratio set, render draws
            // in logical coordinates at that density.
            QImage shot(list->viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            shot.setDevicePixelRatio(ratio);
            shot.fill(Qt::white);
            list->viewport()->render(&shot);
            const QRect item = list->visualItemRect(list->item(0));
            // Floors the top-left and ceils the exclusive bottom-right edge, so a partly covered
            // pixel counts as part of the row. For example, at ratio 1.5 an item from y 0 to 19
            // spans device rows 0 to ceil(20 × 1.5) − 1 = 29.
            const QRect inDevicePixels(
                QPoint(qFloor(item.left() * ratio), qFloor(item.top() * ratio)),
                QPoint(qCeil((item.right() + 1) * ratio) - 1, qCeil((item.bottom() + 1) * ratio) - 1));
            // Today's entry is drawn red, so red is the hue searched for.
            const QColor red = CheckResultDialog::colourOf(BirthdayCheck::Colour::Today);
            const auto [top, bottom] = inkRows(shot, inDevicePixels, red);

            // The same text drawn with room to spare: the rows it needs.
            QImage free(QSize(pixelSize * 20, pixelSize * 4) * ratio, QImage::Format_ARGB32_Premultiplied);
            free.setDevicePixelRatio(ratio);
            free.fill(Qt::white);
            {
                QPainter painter(&free);
                painter.setFont(font);
                // A pen of red's hue, readable on white, so inkRows finds the text with the same
                // test in both images.
                painter.setPen(ReadableColour::readableOn(red, Qt::white));
                // The baseline sits halfway down an image four pixel sizes tall, leaving room
                // above for the umlaut dots and below for the descenders.
                painter.drawText(QPointF(pixelSize, pixelSize * 2), text);
            }
            const auto [freeTop, freeBottom] = inkRows(free, free.rect(), red);
            const int needed = freeBottom - freeTop + 1;
            // Checks that ink was found at all: with none, needed would be -1 - (-1) + 1 = 1.
            ASSERT_GT(needed, pixelSize * ratio / 2) << what;
            // A clipped text ends at the row's edge; this one keeps clear of both, with all of its height.
            EXPECT_GT(top, inDevicePixels.top()) << what;
            EXPECT_LT(bottom, inDevicePixels.bottom()) << what;
            // Allows two device pixels for anti-aliasing that differs between the two drawings.
            EXPECT_GE(bottom - top + 1, needed - 2) << what;
        }
    }
}

// Opens large enough for ten entries and the longest sentence, but never larger than the screen.
TEST(CheckResultDialog, IsResizableAndOpensWithRoomForTenEntriesWithoutScrollingSideways)
{
    // Without a kept size, the dialog sizes itself for these entries.
    forgetDialogSize();
    // Fourteen entries, with the longest sentence put in row 9.
    QList<BirthdayCheck::Entry> entries = entriesAround(4, 2, 8);
    entries[9].display = QStringLiteral("Geburtstag: Maximiliane Öztürk-Schwarzenberger-Müller wird in 3 Tagen "
                                        "100 Jahre alt (13.03)  (verstorben)");
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    dialog.showEntries(entries);
    dialog.show();
    QApplication::processEvents();
    // A minimum below the maximum in each direction means the user can resize the dialog.
    EXPECT_LT(dialog.minimumSize().width(), dialog.maximumSize().width());
    EXPECT_LT(dialog.minimumSize().height(), dialog.maximumSize().height());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // Ten rows, each as tall as row 0's size hint, must fit without scrolling.
    EXPECT_GE(list->viewport()->height(), 10 * list->sizeHintForRow(0));
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.width(), available.width());
    EXPECT_LE(dialog.height(), available.height());
    dialog.reject();

    // A sentence longer than any screen is wide: the dialog stops at the screen's edge.
    entries[3].display = entries[9].display.repeated(20);
    dialog.showEntries(entries);
    dialog.show();
    QApplication::processEvents();
    // frameGeometry includes the window frame, so the whole window must fit the available area.
    EXPECT_LE(dialog.frameGeometry().width(), available.width());
    EXPECT_LE(dialog.frameGeometry().height(), available.height());
    dialog.reject();

    // So does one with a large font.
    CheckResultDialog large;
    QFont font = large.font();
    // An eighth of the screen's height per line: a handful of rows plus the buttons would pass the
    // screen height if the dialog were left unbounded.
    font.setPixelSize(available.height() / 8);
    large.findChild<QListWidget*>("CheckListBox1")->setFont(font);
    large.showEntries(entriesAround(2, 1, 2));
    large.show();
    QApplication::processEvents();
    EXPECT_LE(large.frameGeometry().height(), available.height());
}

TEST(CheckResultDialog, KeepsTheSizeTheUserGaveItForTheNextRun)
{
    forgetDialogSize();
    const QSize chosen(700, 420);
    {
        CheckResultDialog dialog;
        dialog.showEntries(entriesAround(1, 1, 1));
        dialog.show();
        // The size it chose for itself, kept to compare with what the user picks.
        const QSize first = dialog.size();
        dialog.reject();
        // Left as it opened: nothing is kept, the next run sizes it for its own entries.
        EXPECT_FALSE(QSettings("Kontura", "Kontura").contains("TOKBottomDlg/Size"));
        // Ensures the resize below is a real change from the opening size.
        EXPECT_NE(first, chosen);

        dialog.show();
        dialog.resize(chosen);
        // Closing after a resize is what writes the size that nextRun reads.
        dialog.close();
    }
    CheckResultDialog nextRun;
    nextRun.showEntries(entriesAround(1, 1, 1));
    nextRun.show();
    EXPECT_EQ(nextRun.size(), chosen);
    nextRun.reject();

    // A size made on a screen of another density would not fit the texts here: the dialog sizes itself.
    QSettings("Kontura", "Kontura").setValue("TOKBottomDlg/PixelDensity", nextRun.screen()->logicalDotsPerInch() * 2);
    CheckResultDialog otherScreen;
    otherScreen.showEntries(entriesAround(1, 1, 1));
    otherScreen.show();
    EXPECT_NE(otherScreen.size(), chosen);
    // Cleared again so the doubled density does not reach later tests.
    forgetDialogSize();
}

// Today's entries come into view among many past ones, and the keyboard starts at the first of them:
// Space ticks, the arrows move, Return leads to the program.
TEST(CheckResultDialog, OpensAtTodayAndWorksByKeyboard)
{
    forgetDialogSize();
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    const QList<BirthdayCheck::Entry> entries = entriesAround(30, 3, 20);
    dialog.showEntries(entries);
    QSignalSpy requested(&dialog, &CheckResultDialog::recordRequested);
    dialog.show();
    QApplication::processEvents();

    // Rows 30 to 32 are today's entries and must be fully in view.
    for (int row = 30; row < 33; ++row)
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row)))) << row;
    // The current row is the first of today's, not the top of the list.
    EXPECT_EQ(list->currentRow(), 30);
    EXPECT_TRUE(list->selectedItems().isEmpty()); // "Zum Programm" still needs a choice

    // Ticks H0, moves down two rows to H2 and ticks it too.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    const auto ticked = dialog.tickedEntries();
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(ticked[0].firstName, QStringLiteral("H0"));
    EXPECT_EQ(ticked[1].firstName, QStringLiteral("H2"));

    // Return acts on the current row, H2: the dialog hides and emits recordRequested once for that
    // entry.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.first().first().value<BirthdayCheck::Entry>().firstName, QStringLiteral("H2"));

    // Only past entries: the last of them is where today would be.
    dialog.showEntries(entriesAround(30, 0, 0));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(29))));
    EXPECT_EQ(list->currentRow(), 29);
}

TEST(CheckResultDialog, EntriesTellAccessibilityToolsThatTheyCanBeTicked)
{
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    dialog.showEntries(kEntries);
    dialog.show();
    // Only row 1 is ticked, so only that accessible child may report checked.
    list->item(1)->setCheckState(Qt::Checked);

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Geburtstage"));
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface* item = view->child(row);
        ASSERT_NE(item, nullptr) << row;
        EXPECT_EQ(item->text(QAccessible::Name), kEntries[row].display) << row;
        EXPECT_TRUE(item->state().checkable) << row;
        EXPECT_EQ(bool(item->state().checked), row == 1) << row;
    }
}

TEST(CheckResultDialog, DefaultButtonDependsOnTheReminderStart)
{
    CheckResultDialog dialog;
    auto* quit = dialog.findChild<QPushButton*>("OKBtn");
    auto* program = dialog.findChild<QPushButton*>("BitBtnZumProgramm");
    dialog.show();
    EXPECT_FALSE(quit->isVisible());
    EXPECT_TRUE(program->isDefault());
    // Hidden before the change; the default button is checked on the next showing.
    dialog.hide();

    dialog.setQuitVisible(true);
    dialog.show();
    EXPECT_TRUE(quit->isVisible());
    EXPECT_TRUE(quit->isDefault());
    EXPECT_FALSE(program->isDefault());
}

TEST(CheckResultDialog, ZumProgrammHandsOverTheSelectedEntryAndAlwaysCloses)
{
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    auto* program = dialog.findChild<QPushButton*>("BitBtnZumProgramm");
    QSignalSpy requested(&dialog, &CheckResultDialog::recordRequested);
    dialog.showEntries(kEntries);

    dialog.show();
    // No current row: nothing is handed over, yet the dialog records the request, accepts and
    // hides.
    program->click();
    EXPECT_EQ(requested.count(), 0);
    EXPECT_TRUE(dialog.programRequested());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    // Resets the flag between showings so the second click sets it anew.
    dialog.clearProgramRequested();
    dialog.show();
    list->setCurrentRow(1);
    program->click();
    ASSERT_EQ(requested.count(), 1);
    // The signal carries the current row's entry, Eva at row 1.
    EXPECT_EQ(requested.first().first().value<BirthdayCheck::Entry>().firstName, QStringLiteral("Eva"));
    EXPECT_TRUE(dialog.programRequested());
}

TEST(NothingDueNotice, NamesTheLimitsAndClosesItselfAfterFourSeconds)
{
    NothingDueNotice dialog;
    // Past 4 and next 10 days appear in the text in that order.
    dialog.setLimits(4, 10);
    auto* timer = dialog.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 4000);
    // The timer starts only when the dialog is shown.
    EXPECT_FALSE(timer->isActive());

    dialog.show();
    EXPECT_EQ(dialog.text(), QStringLiteral("Keine Geburtstage in den letzten 4 und den nächsten 10 Tagen vorhanden!"));
    EXPECT_TRUE(timer->isActive());
    dialog.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_FALSE(timer->isActive()); // closed early: the timer must not close the next showing

    // The real modal run ends by the timer alone; a shortened interval keeps the test quick, and a
    // guard rejects the dialog should the timer never fire.
    timer->setInterval(50);
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    // The timer has to accept: if the guard fired first, exec would return Rejected and the test
    // would fail.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

namespace {

// One of the birthday dialogs, as a user meets it.
struct BirthdayDialog
{
    // The caption the user sees, checked on both the widget and its native window.
    const char* title;
    std::function<std::unique_ptr<QDialog>()> make;
};

// A factory per dialog, so each test or control gets a new one. Two dialogs share the check's
// caption.
const QList<BirthdayDialog> kBirthdayDialogs = {
    {"Geburtstags-Check", [] { return std::make_unique<CheckResultDialog>(); }},
    {"Geburtstags-Check", [] { return std::make_unique<NothingDueNotice>(); }},
    {"Geburtstagsliste", [] { return std::make_unique<BirthdayListOptionsDialog>(); }},
    {"Geburtstags-Mail", [] { return std::make_unique<BirthdayMailDialog>(); }},
};

} // namespace

TEST(BirthdayDialogs, TitlesAreTheCaptionsAlone)
{
    for (const BirthdayDialog& kind : kBirthdayDialogs) {
        const auto dialog = kind.make();
        // Shown first so the native window, and with it windowHandle, exists.
        dialog->show();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(kind.title)) << kind.title;
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->title(), QString::fromUtf8(kind.title)) << kind.title;
    }
}

// Whatever has the focus, Escape closes the dialog the way its close box does.
TEST(BirthdayDialogs, EscapeClosesFromEveryControl)
{
    for (const BirthdayDialog& kind : kBirthdayDialogs) {
        // The probe is never shown: isVisibleTo only collects the names of the controls that take
        // the Tab key.
        const auto probe = kind.make();
        QStringList controls;
        for (QWidget* widget : probe->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(probe.get()))
                controls.append(widget->objectName());
        }
        ASSERT_FALSE(controls.isEmpty()) << probe->objectName().toStdString();
        for (const QString& name : controls) {
            // A fresh dialog for every control, so an earlier Escape cannot affect the next.
            const auto dialog = kind.make();
            // The check dialog is filled so its list has rows to hold the focus.
            if (auto* check = qobject_cast<CheckResultDialog*>(dialog.get()))
                check->showEntries(kEntries);
            dialog->show();
            QWidget* control = dialog->findChild<QWidget*>(name);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString() << " " << name.toStdString();
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
        }
    }
}

TEST(BirthdayDialogs, EscapeKeepsWhatTheUserChose)
{
    NothingDueNotice notice;
    notice.show();
    QTest::keyClick(&notice, Qt::Key_Escape);
    // Escape has to stop the timer the same way OK does.
    EXPECT_FALSE(notice.findChild<QTimer*>("Timer1")->isActive()); // it must not close the next showing early

    BirthdayListOptionsDialog options;
    options.show();
    // Ticking the box takes effect at once and survives Escape: the test expects withPhone set and
    // withAge not.
    options.findChild<QCheckBox*>("CheckBoxAusgabeGebListe2")->setChecked(true);
    QTest::keyClick(options.findChild<QCheckBox*>("CheckBoxAusgabeGebListe2"), Qt::Key_Escape);
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(options.options().withAge);
    EXPECT_TRUE(options.options().withPhone);

    BirthdayMailDialog mail;
    mail.setTemplates({"eins", "zwei", "drei", "vier", "fünf"});
    // The external program starts as the default, so Down on the program box picks the other
    // choice, and externalProgram has to report false afterwards.
    mail.setExternalByDefault(true);
    mail.show();
    auto* program = mail.findChild<QComboBox*>("ComboBoxMailProgramm");
    auto* templates = mail.findChild<QComboBox*>("ComboBoxMailVorlage");
    program->setFocus();
    QTest::keyClick(program, Qt::Key_Down);
    templates->setFocus();
    QTest::keyClick(templates, Qt::Key_Down);
    QTest::keyClick(templates, Qt::Key_Down);
    // Two Downs in the template box; after Escape the test expects template number 3 with "drei"
    // in the preview.
    QTest::keyClick(templates, Qt::Key_Escape);
    EXPECT_FALSE(mail.isVisible());
    EXPECT_FALSE(mail.externalProgram());
    EXPECT_EQ(mail.templateNumber(), 3);
    EXPECT_EQ(mail.preview(), QStringLiteral("drei"));
}

// Screen readers name every control by the text beside it; a pick list by its label, not by the item
// it shows.
TEST(BirthdayDialogs, EveryControlHasANameFromItsLabel)
{
    // Expected accessible names by object name, taken from the text beside each control. Controls
    // not listed only need a non-empty name.
    const QMap<QString, QString> labelled = {
        {"ComboBoxMailProgramm", "Mail-Programm"},
        {"ComboBoxMailVorlage", "Mail-Vorlage"},
        {"MemoMailVorlage", "Inhalt der ausgewählten Mail-Vorlage"},
        {"CheckBoxAusgabeGebListe1", "zusätzlich mit Angabe welcher Geburtstag dieses Jahr ansteht"},
        {"CheckBoxAusgabeGebListe2", "zusätzlich mit Telefonnummern (privat)"},
        {"CheckListBox1", "Geburtstage"},
        {"ButtoneMail", "Geburtstags-Mail schreiben"},
        {"BitBtnZumProgramm", "Zum Programm"},
    };
    for (const BirthdayDialog& kind : kBirthdayDialogs) {
        const auto dialog = kind.make();
        dialog->show();
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            // Only controls that are shown and reachable by Tab are checked.
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible())
                continue;
            const std::string what = dialog->objectName().toStdString() + " " + widget->objectName().toStdString();
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(control, nullptr) << what;
            const QString name = control->text(QAccessible::Name);
            EXPECT_FALSE(name.trimmed().isEmpty()) << what;
            // No mnemonic ampersand from a label's text may remain in the name.
            EXPECT_FALSE(name.contains(u'&')) << what;
            if (labelled.contains(widget->objectName())) {
                EXPECT_EQ(name, labelled.value(widget->objectName())) << what;
            }
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // The item it shows is its value, and its list is still there to walk through.
                EXPECT_NE(name, combo->currentText()) << what;
                EXPECT_EQ(control->text(QAccessible::Value), combo->currentText()) << what;
                EXPECT_EQ(control->role(), QAccessible::ComboBox) << what;
                ASSERT_GE(control->childCount(), 1) << what;
                // The first accessible child is the popup list of items.
                EXPECT_EQ(control->child(0)->object(), combo->view()) << what;
            }
        }
    }
}
