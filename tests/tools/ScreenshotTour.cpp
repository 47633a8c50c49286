// Takes the README's screenshots: the real windows over a small sample address book, on whatever display
// the program runs on (scripts/screenshots.sh starts it on a virtual one). Usage: kontura_screenshots DIR
#include "app/GermanTranslation.h"
#include "app/KonturaApplication.h"
#include "app/MailCommands.h"
#include "app/MainWindow.h"
#include "config/ConfigDialog.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "platform/Clock.h"
#include "platform/QtClipboard.h"
#include "platform/QtDesktopOpener.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtPrinter.h"
#include "platform/QtUserPrompts.h"
#include "platform/Windows1252.h"
#include "platform/XlsxSpreadsheet.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {

// One sample address; the strings are UTF-8 and become Windows-1252 when written.
struct Person
{
    const char* name;
    const char* firstName;
    const char* street;
    const char* postcode;
    const char* place;
    const char* phone;
    const char* mail;
    int daysFromToday; // birthday this many days from today; 0 with bornIn 0 for none
    // Year of birth, combined with the month and day daysFromToday away; 0 writes no birthday.
    int bornIn;
};

// Birthdays are relative to the day the tour runs: the first five lie between two days before and
// nine days after today, the others further ahead, and one entry has none.
const Person kPeople[] = {
    {"Öztürk", "Ayse", "Ringstraße 5", "50667", "Köln", "0221 998877", "ayse@example.org", 0, 1985},
    {"Müller", "Jörg", "Hauptstraße 1", "80331", "München", "089 123456", "joerg@example.org", 3, 1970},
    {"Weiß", "Ursula", "Gartenweg 3", "01067", "Dresden", "0351 4711", "uschi@example.org", -2, 1948},
    {"Becker", "Lukas", "Am Markt 2", "04109", "Leipzig", "0341 998", "", 1, 2001},
    {"Schmidt", "Eva", "Lindenallee 7", "20095", "Hamburg", "040 1234", "eva@example.org", 9, 1992},
    {"Ärzte-Zentrum Süd", "", "Bahnhofstraße 12", "70173", "Stuttgart", "0711 555", "info@example.org", 0, 0},
    {"Zimmermann", "Anna", "Weg 1", "10115", "Berlin", "030 100001", "", 40, 1961},
    {"Hoffmann", "Ben", "Weg 2", "10117", "Berlin", "030 100002", "", 75, 1979},
    {"Schäfer", "Clara", "Weg 3", "10119", "Berlin", "030 100003", "", 120, 1990},
    {"Koch", "David", "Weg 4", "10178", "Berlin", "030 100004", "", 200, 1955},
    {"Bauer", "Emma", "Weg 5", "10179", "Berlin", "030 100005", "", 260, 2010},
    {"Krüger", "Felix", "Weg 6", "10243", "Berlin", "030 100006", "", 300, 1983},
};

// Writes daten.kx as one line per person, the 30 fields joined by "|" in Windows-1252 and ended by
// CRLF, plus a default config.ini with the automatic birthday check turned off. Field numbers
// start at 1, hence each index minus one.
bool writeSampleData(const QString& folder, const QDate& today)
{
    QByteArray file;
    for (const Person& person : kPeople) {
        QStringList fields(30);
        fields[Field::NachnameFirma - 1] = QString::fromUtf8(person.name);
        fields[Field::Vorname - 1] = QString::fromUtf8(person.firstName);
        fields[Field::Strasse - 1] = QString::fromUtf8(person.street);
        fields[Field::PLZ - 1] = QString::fromUtf8(person.postcode);
        fields[Field::Wohnort - 1] = QString::fromUtf8(person.place);
        fields[Field::PTelefon - 1] = QString::fromUtf8(person.phone);
        fields[Field::PeMail - 1] = QString::fromUtf8(person.mail);
        if (person.bornIn > 0) {
            const QDate day = today.addDays(person.daysFromToday);
            // Example: an offset of 3 and bornIn 1970 give the day three days after today with its
            // year set to 1970, in ISO form.
            fields[Field::Geburtstag - 1] = QDate(person.bornIn, day.month(), day.day()).toString(Qt::ISODate);
        }
        QByteArray line;
        // A character Windows-1252 lacks fails the whole sample.
        if (!Windows1252::encode(fields.join(u'|'), line))
            return false;
        file += line + "\r\n";
    }
    QFile out(QDir(folder).filePath(QStringLiteral("daten.kx")));
    // The steps run in order and stop at the first failure: create the config, switch the check
    // off, then open, fully write and flush the data file.
    return ConfigFile::createDefault(QDir(folder).filePath(QStringLiteral("config.ini"))) &&
           ConfigFile::writeValue(QDir(folder).filePath(QStringLiteral("config.ini")), ConfigKeys::GeburtstagsCheck,
                                  QStringLiteral("AutostartCheck"), QStringLiteral("0")) &&
           out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}

bool shoot(const QWidget& window, const QString& path)
{
    // Lets pending paint events run so the picture shows the finished window.
    QCoreApplication::processEvents();
    // Grabs the screen area of the frame geometry, so the window's frame is in the picture.
    const QPixmap shot = window.screen()->grabWindow(0, window.frameGeometry().x(), window.frameGeometry().y(),
                                                     window.frameGeometry().width(), window.frameGeometry().height());
    if (shot.isNull() || !shot.save(path)) {
        std::fprintf(stderr, "%s could not be taken\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Runs open, which shows a modal window, takes its picture once it is drawn, and closes it again.
bool shootModal(const QString& path, const std::function<void()>& open)
{
    bool taken = false;
    // The timer fires inside the event loop the modal window runs while open is still executing;
    // closing the window lets open return.
    QTimer::singleShot(1500, [&] {
        // With no modal window at that moment nothing is taken and taken stays false.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            taken = shoot(*modal, path);
            modal->close();
        }
    });
    open();
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    KonturaApplication app(argc, argv);
    GermanTranslation::install(app);
    // The program name and DIR make exactly two arguments.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kontura_screenshots DIR\n");
        return 2;
    }
    const QDir out(arguments[1]);
    QTemporaryDir data;
    SystemClock clock;
    // mkpath of "." creates the output folder itself.
    if (!out.mkpath(QStringLiteral(".")) || !data.isValid() || !writeSampleData(data.path(), clock.today())) {
        std::fprintf(stderr, "the sample address book could not be written\n");
        return 2;
    }
    // Nothing may wait for a person: a question no one answers ends the tour as failed.
    QTimer::singleShot(60'000, [] {
        std::fprintf(stderr, "a window did not close\n");
        // _Exit ends the process at once, without running the event loop or destructors.
        std::_Exit(1);
    });

    QtUserPrompts prompts;
    QtDesktopOpener opener;
    QtDialogRunner dialogs;
    QtPrinter printer;
    // The spreadsheet cache lives in the temporary folder and goes with it.
    XlsxSpreadsheet spreadsheet(data.filePath(QStringLiteral("cache")), opener);
    QtClipboard clipboard;
    // Built from the platform services above and, as paths, the program folder and the folder with
    // the sample files.
    MainWindow window({prompts, clock, opener, dialogs, printer, spreadsheet, clipboard},
                      {QCoreApplication::applicationDirPath(), data.path(), {}});
    window.show();
    int status = 1;
    // Runs after 1500 ms of the main event loop; selects the first row, or none in an empty list,
    // then the row of the person listed first in kPeople if it is found.
    QTimer::singleShot(1500, [&] {
        window.selectRow(window.recordList().rowCount() > 0 ? 0 : -1);
        for (int row = 0; row < window.recordList().rowCount(); ++row) {
            if (window.recordList().record(row).field(Field::NachnameFirma) == QStringLiteral("Öztürk"))
                window.selectRow(row);
        }
        // Each shot runs only if the one before succeeded.
        const bool shots =
            shoot(window, out.filePath(QStringLiteral("hauptfenster.png"))) &&
            shootModal(out.filePath(QStringLiteral("geburtstags-check.png")), [&] { window.runBirthdayCheck(); }) &&
            shootModal(out.filePath(QStringLiteral("e-mail.png")), [&] {
                window.mail().openMailWindow(
                    QStringLiteral("E-Mail"), QStringLiteral("ayse@example.org"),
                    QStringLiteral("Alles Gute zum Geburtstag!"),
                    {QStringLiteral("Liebe Ayse,"), QString(),
                     QStringLiteral("herzlichen Glückwunsch zum Geburtstag und alles Gute für das neue Lebensjahr!"),
                     QString(), QStringLiteral("Viele Grüße"), QStringLiteral("Jörg")});
            });
        // The CardDAV tab is chosen and its two fields filled on the dialog object before
        // openConfiguration is called.
        const bool configShot =
            shots && shootModal(out.filePath(QStringLiteral("carddav.png")), [&] {
                ConfigDialog& dialog = window.configDialog();
                if (auto* pages = dialog.findChild<QTabWidget*>()) {
                    for (int page = 0; page < pages->count(); ++page) {
                        if (pages->tabText(page) == QStringLiteral("CardDAV"))
                            pages->setCurrentIndex(page);
                    }
                }
                if (auto* url = dialog.findChild<QLineEdit*>(QStringLiteral("LabeledEditCardDAVServer")))
                    url->setText(QStringLiteral("https://cloud.example.org/remote.php/dav"));
                if (auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("LabeledEditCardDAVBenutzer")))
                    user->setText(QStringLiteral("ayse"));
                window.openConfiguration();
            });
        // 0 only when every picture was saved; exit ends app.exec below, and main returns the same
        // status.
        status = configShot ? 0 : 1;
        window.close();
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
