#include "app/KonturaApplication.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Keeps the window placement and any other per-user setting out of the real home folder.
    QStandardPaths::setTestModeEnabled(true);
    KonturaApplication app(argc, argv);
    // An escaped error must fail the test that caused it, never wait in a message box.
    app.setErrorReporter([](const QString& message) { ADD_FAILURE() << "unhandled error: " << message.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
