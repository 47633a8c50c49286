/*
 * Tests the application's top-level exception handling and its icons. reportedFor installs a
 * collecting error reporter and sends a user event to a Thrower whose handler throws. It then
 * reinstalls a reporter that fails the test, so any error reported outside reportedFor is flagged.
 * The icon tests compare rendered pixmaps: the window icon against the resource file, the resource
 * folder against the lookup's own names, and the lookup against a scratch theme of plain red
 * pictures.
 */
#include "app/ErrorFilter.h"
#include "app/KonturaApplication.h"
#include "platform/IconLookup.h"

#include <QDir>
#include <QEvent>
#include <QWidget>

#include "support/IconTheme.h"
#include "support/QtPrinters.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

class Thrower : public QObject
{
public:
    explicit Thrower(std::function<void()> fail) : m_fail(std::move(fail)) {}
    // Throws only on QEvent::User, so events that Qt sends on its own pass straight to the base
    // class. After a throw, the base call is never reached.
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
    // The static cast assumes the running application object is the program's own application
    // class.
    auto* app = static_cast<KonturaApplication*>(QCoreApplication::instance());
    QStringList reported;
    // The lambda holds reported by reference. It is replaced before this function returns, so it
    // never outlives the local list.
    app->setErrorReporter([&](const QString& message) { reported.append(message); });
    Thrower thrower(std::move(fail));
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously, so whatever the reporter collected is in reported once it
    // returns. The exception must be caught by the application rather than escape here.
    QCoreApplication::sendEvent(&thrower, &event);
    app->setErrorReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return reported;
}

} // namespace

TEST(Application, ShowsAnEscapedErrorAndGoesOn)
{
    EXPECT_EQ(reportedFor([] { throw std::runtime_error("Liste kaputt"); }), QStringList{"Liste kaputt"});
    // A thrown value that is not an exception is reported with a fixed generic text.
    EXPECT_EQ(reportedFor([] { throw 42; }), QStringList{"Unbekannter Fehler."});
}

TEST(Application, DropsTheHarmlessSystemErrors)
{
    EXPECT_TRUE(
        reportedFor([] { throw std::system_error(5, std::system_category(), "Zugriff verweigert"); }).isEmpty());
    const QStringList other = reportedFor([] { throw std::system_error(2, std::system_category(), "open"); });
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other.first().contains("Code: 2."));

    // isSilenced judges only the message text: code 1447 and the failed system-call text are
    // dropped, while code 55 is not.
    EXPECT_TRUE(ErrorFilter::isSilenced("Systemfehler. Code: 1447. Fenster"));
    EXPECT_TRUE(ErrorFilter::isSilenced("Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen"));
    EXPECT_FALSE(ErrorFilter::isSilenced("Systemfehler. Code: 55."));
}

TEST(Application, EveryWindowShowsTheProgramIcon)
{
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(drawnShare(icon, 48), 0.3);
    EXPECT_EQ(icon.pixmap(48, 48).toImage(), QIcon(":/icons/kontura.svg").pixmap(48, 48).toImage());
    // A freshly made widget with no icon of its own takes the application icon.
    const QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

TEST(Application, EveryOwnPictureIsInTheResourcesAndDrawsSmallAndLarge)
{
    // The resource folder must hold exactly the program icon plus one SVG per own name. Both lists
    // are sorted, so only membership matters, not order.
    QStringList expected{"kontura.svg"};
    for (const QString& name : IconLookup::ownNames()) {
        EXPECT_EQ(IconLookup::ownFile(name), ":/icons/" + name + ".svg");
        expected.append(name + ".svg");
    }
    QStringList files = QDir(":/icons").entryList(QDir::Files);
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    for (const QString& file : files) {
        // Every picture must render at both the small and the large size with the requested
        // dimensions.
        for (const int size : {16, 48}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(file).arg(size).toStdString());
            const QIcon icon(":/icons/" + file);
            EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size));
            EXPECT_GT(drawnShare(icon, size), 0.15);
        }
    }
    // An unknown name yields a null icon rather than some fallback picture.
    EXPECT_TRUE(IconLookup::icon("no-such-picture").isNull());
}

TEST(Application, APictureComesFromTheIconThemeOnlyWhereItMeansTheSame)
{
    TempDataDir themes;
    const QString theme = themes.file("kontura-test/");
    ASSERT_TRUE(QDir().mkpath(theme + "16x16/actions"));
    // The index declares a single 16-pixel directory, so the theme lookup finds the PNGs placed
    // there.
    themes.write("kontura-test/index.theme",
                 "[Icon Theme]\nName=Kontura Test\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\n");
    // Plain red squares: a theme picture is told from ours by its colour.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The theme offers only these four names; any other picture must come from the program's own
    // files.
    for (const char* name : {"edit-copy", "edit-paste", "system-search", "weather-few-clouds"})
        ASSERT_TRUE(red.save(theme + "16x16/actions/" + name + ".png"));
    IconThemeGuard guard;
    guard.use(themes.path(), "kontura-test");

    const struct
    {
        const char* name;
        bool fromTheme;
    } cases[] = {
        {"copy-record", true},
        {"copy-mail-address", true},
        {"weather", true},
        {"copy-address", false},      // the theme's paste picture would say the opposite
        {"phone-book-search", false}, // a bare magnifier does not say which search
        {"compose-mail", false},      // the theme lacks mail-message-new
        {"map", false},
        {"clear-date", false},
    };
    // A theme picture shows up as a red centre pixel. Otherwise the shown image must equal the
    // program's own SVG at the same size, with both converted to one format before the pixel
    // comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = IconLookup::icon(c.name).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        if (c.fromTheme) {
            EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
        } else {
            EXPECT_EQ(
                shown,
                QIcon(IconLookup::ownFile(c.name)).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
            EXPECT_GT(drawnShare(IconLookup::icon(c.name), 16), 0.15);
        }
    }
}
