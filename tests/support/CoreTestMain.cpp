#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// The tests of the core run without a GUI application: they prove the core needs none.
int main(int argc, char** argv)
{
    // Keeps any per-user setting out of the real home folder.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
