#include "app/ErrorFilter.h"
#include "app/KonturaApplication.h"

#include <QEvent>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

class Thrower : public QObject
{
public:
    explicit Thrower(std::function<void()> fail) : m_fail(std::move(fail)) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            m_fail();
        return QObject::event(e);
    }

private:
    std::function<void()> m_fail;
};

// Sends an event whose handler throws; returns what reached the error reporter.
QStringList reportedFor(std::function<void()> fail)
{
    auto* app = static_cast<KonturaApplication*>(QCoreApplication::instance());
    QStringList reported;
    app->setErrorReporter([&](const QString& message) { reported.append(message); });
    Thrower thrower(std::move(fail));
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    app->setErrorReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return reported;
}

} // namespace

TEST(Application, ShowsAnEscapedErrorAndGoesOn)
{
    EXPECT_EQ(reportedFor([] { throw std::runtime_error("Liste kaputt"); }), QStringList{"Liste kaputt"});
    EXPECT_EQ(reportedFor([] { throw 42; }), QStringList{"Unbekannter Fehler."});
}

TEST(Application, DropsTheHarmlessSystemErrors)
{
    EXPECT_TRUE(
        reportedFor([] { throw std::system_error(5, std::system_category(), "Zugriff verweigert"); }).isEmpty());
    const QStringList other = reportedFor([] { throw std::system_error(2, std::system_category(), "open"); });
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other.first().contains("Code: 2."));

    EXPECT_TRUE(ErrorFilter::isSilenced("Systemfehler. Code: 1447. Fenster"));
    EXPECT_TRUE(ErrorFilter::isSilenced("Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen"));
    EXPECT_FALSE(ErrorFilter::isSilenced("Systemfehler. Code: 55."));
}
