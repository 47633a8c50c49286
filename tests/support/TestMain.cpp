#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Keeps the window placement and any other per-user setting out of the real home folder.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kontura"));
    QApplication::setOrganizationName(QStringLiteral("Kontura"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
