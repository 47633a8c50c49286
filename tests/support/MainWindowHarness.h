#pragma once

#include "app/AddressBook.h"
#include "app/MainWindow.h"
#include "config/ConfigFile.h"
#include "platform/QtClipboard.h"
#include "platform/XlsxSpreadsheet.h"
#include "support/FixedClock.h"
#include "support/RecordingOpener.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDataDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The real main window over a scratch program folder and data folder, with every question scripted.
struct MainWindowHarness : ::testing::Test
{
    TempDataDir program;
    TempDataDir data;
    ScriptedPrompts prompts;
    FixedClock clock;
    RecordingOpener opener;
    ScriptedDialogs dialogs;
    RecordingPrinter printer;
    TempDataDir workbooks;
    XlsxSpreadsheet spreadsheet{workbooks.path(), opener};
    QtClipboard clipboard; // offscreen, the application's own clipboard: tests read it back
    std::unique_ptr<MainWindow> window;

    MainWindowHarness() { dialogs.tolerate({"TOKBottomDlg", "TOKBottomDlg1"}); }

    // The window as started with --data-dir (the scratch data folder unless another is given).
    MainWindow& make(const QString& dataDir = {})
    {
        return makeWith({program.path(), dataDir.isEmpty() ? data.path() : dataDir, {}});
    }
    MainWindow& makeWith(MainWindow::LaunchOptions options)
    {
        window = std::make_unique<MainWindow>(
            MainWindow::Services{prompts, clock, opener, dialogs, printer, spreadsheet, clipboard}, std::move(options));
        return *window;
    }
    MainWindow::StartupResult start(const QString& dataDir = {}) { return make(dataDir).startUp(); }
    // The window over database, shown and active, so focus moves and keys arrive as they do for a user.
    MainWindow& shownWith(const QByteArray& database)
    {
        data.write("daten.kx", database);
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Sets one value in the scratch folder's config.ini, creating the default file first.
    void config(const QString& section, const QString& key, const QString& value)
    {
        if (!data.exists("config.ini")) {
            ASSERT_TRUE(ConfigFile::createDefault(data.file("config.ini")));
        }
        ASSERT_TRUE(ConfigFile::writeValue(data.file("config.ini"), section, key, value));
    }
};
