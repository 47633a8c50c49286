#include "birthdays/CheckResultDialog.h"
#include "birthdays/NothingDueNotice.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

BirthdayCheck::Entry entry(const QString& display, int days, const QString& first = {})
{
    BirthdayCheck::Entry e;
    e.display = display;
    e.days = days;
    e.firstName = first;
    return e;
}

const QList<BirthdayCheck::Entry> kEntries = {entry("vorgestern", -2, "Carl"), entry("heute", 0, "Eva"),
                                              entry("übermorgen", 2, "Anna")};

// How many pixels of the image are close to this colour (text is smoothed at its edges).
int pixelsOf(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            count += qAbs(p.red() - colour.red()) < 40 && qAbs(p.green() - colour.green()) < 40 &&
                     qAbs(p.blue() - colour.blue()) < 40;
        }
    }
    return count;
}

// Puts a dark desktop theme in place for one test.
struct DarkTheme
{
    QPalette saved = QApplication::palette();
    DarkTheme()
    {
        QPalette dark = saved;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Window, QColor(45, 45, 45));
        dark.setColor(QPalette::Text, QColor(220, 220, 220));
        QApplication::setPalette(dark);
    }
    ~DarkTheme() { QApplication::setPalette(saved); }
};

} // namespace

TEST(CheckResultDialog, ListsEntriesInTheirColoursAndClearsTicksOnRefill)
{
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    dialog.showEntries(kEntries);
    ASSERT_EQ(list->count(), 3);
    const QList<QColor> colours = {QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0xFF)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->item(i)->text(), kEntries[i].display);
        EXPECT_EQ(list->item(i)->foreground().color(), colours[i]) << i;
    }

    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    const auto ticked = dialog.tickedEntries();
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(ticked[0].firstName, QStringLiteral("Carl"));
    EXPECT_EQ(ticked[1].firstName, QStringLiteral("Anna"));

    dialog.showEntries(kEntries);
    EXPECT_TRUE(dialog.tickedEntries().isEmpty());
}

TEST(CheckResultDialog, ASelectedEntryKeepsItsColourOnWhiteEvenOnADarkTheme)
{
    DarkTheme theme;
    CheckResultDialog dialog;
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    dialog.showEntries({entry("HEUTE HEUTE HEUTE", 0), entry("BALD BALD BALD", 5)});
    dialog.show();
    list->setCurrentRow(0);
    QApplication::processEvents();

    const QRect selected = list->visualItemRect(list->item(0));
    const QRect other = list->visualItemRect(list->item(1));
    const QImage shot = list->viewport()->grab().toImage();
    const QImage selectedRow = shot.copy(selected.adjusted(1, 1, -1, -1));
    const QImage otherRow = shot.copy(other.adjusted(1, 1, -1, -1));
    // The background of both rows is white, not the theme's dark base or its selection colour.
    EXPECT_GT(pixelsOf(selectedRow, Qt::white), selectedRow.width() * selectedRow.height() / 2);
    EXPECT_GT(pixelsOf(otherRow, Qt::white), otherRow.width() * otherRow.height() / 2);
    EXPECT_GT(pixelsOf(selectedRow, QColor(0xFF, 0x00, 0x00)), 0);
    EXPECT_GT(pixelsOf(otherRow, QColor(0x00, 0x00, 0xFF)), 0);
}

TEST(CheckResultDialog, DefaultButtonDependsOnTheReminderStart)
{
    CheckResultDialog dialog;
    auto* quit = dialog.findChild<QPushButton*>("OKBtn");
    auto* program = dialog.findChild<QPushButton*>("BitBtnZumProgramm");
    dialog.show();
    EXPECT_FALSE(quit->isVisible());
    EXPECT_TRUE(program->isDefault());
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
    program->click();
    EXPECT_EQ(requested.count(), 0);
    EXPECT_TRUE(dialog.programRequested());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    dialog.clearProgramRequested();
    dialog.show();
    list->setCurrentRow(1);
    program->click();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.first().first().value<BirthdayCheck::Entry>().firstName, QStringLiteral("Eva"));
    EXPECT_TRUE(dialog.programRequested());
}

TEST(NothingDueNotice, NamesTheLimitsAndClosesItselfAfterFourSeconds)
{
    NothingDueNotice dialog;
    dialog.setLimits(4, 10);
    auto* timer = dialog.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 4000);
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
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}
