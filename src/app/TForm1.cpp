/*
 * Builds the main window of the address list: a record list over a RecordListModel, save and quit
 * buttons, a status line and a menu. On the first show, a queued startUp resolves the paths and
 * prepares the configuration. It then applies the configured captions, column widths and features,
 * and reads the database through a DatabaseStore that later also saves it. m_buttonsAuf and
 * m_listeGeaendert together gate the save button. Closing writes the column widths, may offer to
 * save, and stores the window placement.
 */
#include "TForm1.h"

#include "ConfigStartup.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "platform/UserPrompts.h"
#include "records/CaptionList.h"
#include "records/DatabaseStore.h"
#include "records/RecordListModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Kontura 2.1");
constexpr int kDefaultColumnWidth = 120;

// The placement lives in per-user QSettings, apart from the program's own configuration file.
QSettings placementStore()
{
    return QSettings(QStringLiteral("Kontura"), QStringLiteral("Kontura"));
}

} // namespace

TForm1::TForm1(Services services, LaunchOptions options, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_options(std::move(options))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kCaption);
    // Created before buildUi, which hands it to the list view and sizes one header section per
    // model column.
    m_model = new RecordListModel(this);
    buildUi();
    buildMenu();
}

TForm1::~TForm1() = default;

void TForm1::buildUi()
{
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    m_listGroup = new QGroupBox(QStringLiteral("Datensatz-Liste"), central);
    m_listGroup->setObjectName(QStringLiteral("GroupBoxDatensatzListe"));
    auto* groupLayout = new QHBoxLayout(m_listGroup);

    auto* listColumn = new QVBoxLayout;
    m_listView = new QTreeView(m_listGroup);
    m_listView->setObjectName(QStringLiteral("JvListView1"));
    m_listView->setAccessibleName(QStringLiteral("Datensatz-Liste"));
    m_listView->setModel(m_model);
    m_listView->setRootIsDecorated(false);
    m_listView->setUniformRowHeights(true);
    m_listView->setAllColumnsShowFocus(true);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->header()->setStretchLastSection(false);
    m_listView->header()->setSectionsMovable(false);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_listView->header()->resizeSection(column, kDefaultColumnWidth);
    listColumn->addWidget(m_listView, 1);

    auto* bottomRow = new QHBoxLayout;
    m_countLabel = new QLabel(QStringLiteral("Anzahl: "), m_listGroup);
    m_countLabel->setObjectName(QStringLiteral("LabelAnzahlDS"));
    bottomRow->addWidget(m_countLabel);
    bottomRow->addStretch(1);
    m_quitButton = new QPushButton(QStringLiteral("Beenden"), m_listGroup);
    m_quitButton->setObjectName(QStringLiteral("ButtonBeenden"));
    connect(m_quitButton, &QPushButton::clicked, this, &TForm1::ButtonBeendenClick);
    bottomRow->addWidget(m_quitButton);
    listColumn->addLayout(bottomRow);
    groupLayout->addLayout(listColumn, 1);

    auto* buttonColumn = new QVBoxLayout;
    m_saveButton = new QPushButton(QStringLiteral("Abspeichern"), m_listGroup);
    m_saveButton->setObjectName(QStringLiteral("ButtonDatensatzAendern"));
    // Starts disabled; only updateSaveButton enables it, when the list has changes and the buttons
    // are open.
    m_saveButton->setEnabled(false);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { ButtonDatensatzAendernClick(); });
    buttonColumn->addWidget(m_saveButton);
    buttonColumn->addStretch(1);
    groupLayout->addLayout(buttonColumn);

    outer->addWidget(m_listGroup, 1);

    // A thin strip along the bottom edge tells at a glance whether the portable copy is running.
    m_strip = new QFrame(central);
    m_strip->setObjectName(QStringLiteral("Panel4"));
    // One pixel high; green here, and turned red by startUp in portable mode.
    m_strip->setFixedHeight(1);
    m_strip->setAutoFillBackground(true);
    QPalette stripPalette = m_strip->palette();
    stripPalette.setColor(QPalette::Window, Qt::green);
    m_strip->setPalette(stripPalette);
    outer->addWidget(m_strip);
    setCentralWidget(central);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_statusLabel, 1);

    // Quit stays disabled until startUp has prepared the configuration and opened the buttons.
    m_quitButton->setEnabled(false);
    resize(1100, 700);
}

void TForm1::buildMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("MenuDatei"));
    QAction* quit = file->addAction(QStringLiteral("Beenden"), this, &TForm1::ButtonBeendenClick);
    quit->setObjectName(QStringLiteral("MenuDateiBeenden"));

    QMenu* list = menuBar()->addMenu(QStringLiteral("Datensatz-&Liste"));
    list->setObjectName(QStringLiteral("MenuDatensatzListe"));
    m_saveAction = list->addAction(QStringLiteral("Datensätze speichern"), this, [this] { ButtonDatensatzAendernClick(); });
    m_saveAction->setObjectName(QStringLiteral("MenuDatensaetzeSpeichern"));
    m_saveAction->setShortcut(QKeySequence::Save);
}

QString TForm1::statusText() const
{
    return m_statusLabel->text();
}

bool TForm1::oldFormatLoaded() const
{
    // False before the first read, when no store exists yet.
    return m_store && m_store->oldFormatLoaded();
}

void TForm1::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
}

void TForm1::showCount(bool pending)
{
    // pending shows the label without a number while the model is being filled or written; e.g.
    // "Anzahl: " during a read, then "Anzahl: 42" for 42 rows after it.
    m_countLabel->setText(pending ? QStringLiteral("Anzahl: ")
                                  : QStringLiteral("Anzahl: %1").arg(m_model->rowCount()));
}

void TForm1::selectRow(int row)
{
    // Rows outside the model, such as 0 in an empty list, leave the selection alone.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    m_listView->scrollTo(index);
}

void TForm1::setListeGeaendert(bool changed)
{
    m_listeGeaendert = changed;
    updateSaveButton();
}

void TForm1::updateSaveButton()
{
    // Both must hold: a list changed while the buttons are closed for a read or save keeps save
    // disabled until ButtonSetButtonsAuf.
    m_saveButton->setEnabled(m_listeGeaendert && m_buttonsAuf);
}

void TForm1::ButtonSetButtonsZu()
{
    // The flag keeps setListeGeaendert from enabling save while the buttons are closed.
    m_buttonsAuf = false;
    m_saveButton->setEnabled(false);
    m_quitButton->setEnabled(false);
}

void TForm1::ButtonSetButtonsAuf()
{
    m_buttonsAuf = true;
    updateSaveButton();
    m_quitButton->setEnabled(true);
}

void TForm1::applySettings()
{
    m_model->setCaptions(m_settings.columnCaptions());
    // Only columns whose configured width has a value are resized; the others keep the default
    // width from buildUi.
    for (int column = 0; column < m_settings.columnWidths.size(); ++column) {
        if (const auto width = m_settings.columnWidths[column])
            m_listView->header()->resizeSection(column, *width);
    }
    // With the feature off, both the button and the menu entry are hidden; this function never
    // shows them again.
    if (!m_settings.featureEnabled(QStringLiteral("DatensatzlisteAbspeichern"))) {
        m_saveButton->setVisible(false);
        m_saveAction->setVisible(false);
    }
}

TForm1::StartupResult TForm1::startUp()
{
    // showEvent can queue startUp more than once before the first run sets m_started; later calls
    // return at once.
    if (m_started)
        return StartupResult::Running;
    m_started = true;
    try {
        m_paths = AppPaths::determine(m_options.programDirectory, m_options.dataDirOverride);
        if (m_paths.portableMode) {
            setWindowTitle(kCaption + QStringLiteral(" - Portable Version"));
            QPalette stripPalette = m_strip->palette();
            stripPalette.setColor(QPalette::Window, Qt::red);
            m_strip->setPalette(stripPalette);
        }

        // The buttons stay closed while the configuration is prepared; its status messages go to
        // the status line.
        ButtonSetButtonsZu();
        const auto config =
            ConfigStartup::prepare(m_paths, m_services.prompts, [this](const QString& text) { setStatus(text); });
        if (config.outcome == ConfigStartup::Outcome::EndProgram)
            return StartupResult::EndProgram;
        // Opened before the failure check, so an unreadable configuration still reaches the catch
        // with quit usable.
        ButtonSetButtonsAuf();
        m_listView->setFocus();
        if (config.outcome == ConfigStartup::Outcome::Failed)
            throw std::runtime_error("config.ini unreadable");

        m_settings = config.settings;
        m_settingsRead = true;
        applySettings();

        // Reset just before ButtonDatenEinlesen, which closes the buttons again and reopens them
        // only after a successful read.
        m_listeGeaendert = false;
        m_buttonsAuf = false;
        // Lets the window paint the applied settings before the read starts.
        QApplication::processEvents();
        if (!ButtonDatenEinlesen())
            return StartupResult::EndProgram;
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler bei der Programminitialisierung (FormShow)!"));
    }
    return StartupResult::Running;
}

bool TForm1::ButtonDatenEinlesen()
{
    ButtonSetButtonsZu();
    // Built from the first four configured file names, resolved against the program paths, plus
    // the config path, the data directory and the candidates for an old-format file.
    DatabaseStore::Paths storePaths{
        m_paths.resolve(m_settings.files.value(0)),
        m_paths.resolve(m_settings.files.value(1)),
        m_paths.resolve(m_settings.files.value(2)),
        m_paths.resolve(m_settings.files.value(3)),
        m_paths.configPath(),
        m_paths.dataDirectory,
        m_paths.oldFileCandidates(QStringLiteral("daten.kx")),
    };
    m_store = std::make_unique<DatabaseStore>(std::move(storePaths), m_settings.separator, m_services.prompts);

    const auto status = [this](const QString& text) { setStatus(text); };
    if (m_store->ensureExists(status) == DatabaseStore::Availability::EndProgram)
        return false;

    showCount(true);
    m_model->clear();
    QApplication::processEvents();
    auto content = m_store->read();
    if (content) {
        m_model->setRecords(std::move(content->records));
        showCount();
        // An empty database file gets one blank record, flagged as a change so that it can be
        // saved.
        if (content->wasEmpty) {
            m_model->appendRecord(AddressRecord());
            m_listeGeaendert = true;
        }
    }
    // Reached on a failed read or on a read that left no rows; the buttons stay closed.
    if (!content || m_model->rowCount() == 0) {
        showCount();
        m_services.prompts.showError(QStringLiteral("Fehler beim Daten einlesen! Prüfen Sie die Datenbank-Datei!"));
        // Only "Beenden" stays usable, so a list that was not read completely cannot be saved over the file.
        m_quitButton->setEnabled(true);
        // true keeps the program running with the error shown; only EndProgram from ensureExists
        // returns false.
        return true;
    }
    showCount();
    selectRow(0);
    m_listView->setFocus();
    ButtonSetButtonsAuf();
    return true;
}

bool TForm1::ButtonDatenSchreiben(QString* error)
{
    showCount(true);
    // The store fills error on failure, and ButtonDatensatzAendernClick puts it into its message.
    const bool written = m_store->save(m_model->records(), error);
    showCount();
    return written;
}

bool TForm1::ButtonDatensatzAendernClick()
{
    // Before the first read there is nothing to save, so the button, the menu and the shortcut do
    // nothing and report failure.
    if (!m_store)
        return false;
    ButtonSetButtonsZu();
    setStatus(QStringLiteral("Datensatz-Liste wird gespeichert!"));
    QString error;
    if (!ButtonDatenSchreiben(&error)) {
        // The file on disk is untouched and the records stay here, so the user can make room and save again.
        setListeGeaendert(true);
        setStatus(QStringLiteral("Abbruch beim Speichern der Datensatz-Liste!"));
        ButtonSetButtonsAuf();
        m_services.prompts.showError(
            QStringLiteral("Die Datensatz-Liste konnte nicht gespeichert werden (%1).\n\nDie Datenbank-Datei %2 ist "
                           "unverändert, und alle Änderungen sind noch im Programm. Bitte beheben Sie die Ursache "
                           "(zum Beispiel fehlenden Speicherplatz) und speichern Sie erneut.")
                .arg(error, m_store->paths().database));
        m_listView->setFocus();
        return false;
    }
    // Cleared only after a successful write, so a later close no longer asks to save.
    setListeGeaendert(false);
    setStatus(QStringLiteral("Datensatz-Liste erfolgreich gespeichert!"));
    ButtonSetButtonsAuf();
    m_listView->setFocus();
    return true;
}

void TForm1::ButtonBeendenClick()
{
    close();
}

void TForm1::endProgram()
{
    // Makes closeEvent accept at once, without writing widths or asking to save.
    m_ending = true;
    close();
    QCoreApplication::exit(0);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_started) {
        // Queued with delay 0 so the window is on screen before the startup prompts and the read
        // begin; EndProgram from startUp closes the window and leaves the event loop.
        QTimer::singleShot(0, this, [this] {
            if (startUp() == StartupResult::EndProgram)
                endProgram();
        });
    }
}

void TForm1::writeColumnWidths()
{
    QString widths;
    for (int column = 0; column < m_model->columnCount(); ++column)
        widths += QString::number(m_listView->header()->sectionSize(column)) + u'|';
    if (widths != m_settings.columnWidthsText)
        ConfigFile::writeValue(m_paths.configPath(), ConfigKeys::ListView, ConfigKeys::Spaltenbreite, widths);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Before the settings are read there are no paths or widths to write, so the window closes
    // straight away.
    if (m_ending || !m_settingsRead) {
        event->accept();
        return;
    }
    writeColumnWidths();
    // Asked only with unsaved changes and when the settings call for it; declining closes without
    // saving.
    if (m_listeGeaendert && m_settings.askSaveOnExit &&
        m_services.prompts.ask(QStringLiteral("Soll die Datensatz-Liste gespeichert werden?"))) {
        // Closing would throw the unsaved records away; the failure message has told the user why.
        if (!ButtonDatensatzAendernClick()) {
            event->ignore();
            return;
        }
    }
    storePlacement();
    event->accept();
}

void TForm1::storePlacement()
{
    QSettings store = placementStore();
    store.beginGroup(QStringLiteral("TForm1"));
    // normalGeometry keeps the size and position the window has when it is not maximized.
    store.setValue(QStringLiteral("Placement"), normalGeometry());
    // The screen's logical DPI is stored with the rectangle so restorePlacement can reject it on a
    // screen of a different density; with no screen, 0.0 is stored.
    store.setValue(QStringLiteral("PixelDensity"), screen() ? screen()->logicalDotsPerInch() : 0.0);
    store.endGroup();
}

void TForm1::restorePlacement()
{
    QSettings store = placementStore();
    store.beginGroup(QStringLiteral("TForm1"));
    const QRect placement = store.value(QStringLiteral("Placement")).toRect();
    const double density = store.value(QStringLiteral("PixelDensity")).toDouble();
    store.endGroup();
    // Applied only for a valid rectangle on a screen with the same logical DPI as when it was
    // stored; otherwise the size set in buildUi stays.
    if (placement.isValid() && screen() && qFuzzyCompare(density, screen()->logicalDotsPerInch()))
        setGeometry(placement);
}
