#pragma once

#include <QApplication>

#include <functional>

// Catches exceptions that escape an event handler, shows them in an error box and lets the program go on.
class KonturaApplication final : public QApplication
{
public:
    KonturaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Where the text of an escaped error goes; an error box unless replaced (tests record it instead).
    using ErrorReporter = std::function<void(const QString&)>;
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

private:
    ErrorReporter m_reportError;
};
