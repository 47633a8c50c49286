/*
 * Builds the main window, with the record editor above the record list in a splitter, and creates
 * the command objects, which take this window as their CommandContext and reach the AddressBook it
 * owns through it. Startup runs once, deferred from the first show: it picks the data folder,
 * takes the folder lock, reads the configuration, applies the settings, loads the list and may
 * start the birthday check and the sync. lockCommands closes the commands and unlockCommands
 * reopens them. An edit reaches the list model only when its editor is left, so
 * commitFocusedEditor forces that before sorting, searching, saving, closing and the birthday and
 * mail commands.
 */
#include "MainWindow.h"

#include "AddressBook.h"
#include "BirthdayCommands.h"
#include "ClipboardCommands.h"
#include "CommandControls.h"
#include "ConfigStartup.h"
#include "DataCommands.h"
#include "DatabaseCommands.h"
#include "DebugDump.h"
#include "HelpCommands.h"
#include "MailCommands.h"
#include "OperationLock.h"
#include "OutputCommands.h"
#include "RecordCommands.h"
#include "RecordEditorPanel.h"
#include "RecordListView.h"
#include "SearchCommands.h"
#include "SyncCommands.h"
#include "WebLookUpCommands.h"
#include "WindowPlacement.h"
#include "app/Version.h"
#include "birthdays/AgeDisplay.h"
#include "config/ConfigDialog.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "mail/MailWindow.h"
#include "platform/Clock.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"
#include "records/CaptionList.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The plain title; startUp appends the portable suffix to it.
const QString kCaption = QStringLiteral("Kontura ") + QLatin1StringView(Kontura::kVersion);

} // namespace

// The book is created in the initializer list because the commands reach it through this context.
// Where one object takes another, the order matters: the configuration dialog comes before
// MailCommands, OutputCommands before SearchCommands, and MailCommands before BirthdayCommands.
MainWindow::MainWindow(Services services, LaunchOptions options, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_options(std::move(options)), m_book(new AddressBook(this))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kCaption);
    m_configDialog = new ConfigDialog(m_book->editableSettings(), m_services.prompts, this);
    m_mail = new MailCommands(*this, *m_configDialog);
    m_output = new OutputCommands(*this);
    m_search = new SearchCommands(*this, *m_output);
    m_webLookUps = new WebLookUpCommands(*this);
    m_help = new HelpCommands(*this);
    m_clipboard = new ClipboardCommands(*this);
    m_birthdays = new BirthdayCommands(*this, *m_mail);
    m_records = new RecordCommands(*this);
    m_data = new DataCommands(*this);
    m_sync = new SyncCommands(*this);
    // The connection test runs with the configuration dialog as its parent and reports its result
    // through done.
    m_configDialog->setConnectionTest(
        [dialog = m_configDialog](const CardDavSettings& settings, std::function<void(const QString&)> done) {
            SyncCommands::testConnection(settings, std::move(done), dialog);
        });
    m_database = new DatabaseCommands(*this);
    buildUi();
    // The save button follows every change of the book's modified flag, wherever the change comes
    // from.
    connect(m_book, &AddressBook::modifiedChanged, this, &MainWindow::updateSaveButton);
    // A large file takes a moment to read: the count shows as pending meanwhile.
    connect(m_book, &AddressBook::loadStarted, this, [this] {
        showCount(true);
        // processEvents lets the count label repaint before the load blocks the event loop; other
        // pending events are delivered at this point as well.
        QCoreApplication::processEvents();
    });
    const RecordListModel* records = &m_book->records();
    // The count follows every insertion, removal and reset of the model.
    connect(records, &RecordListModel::rowsInserted, this, [this] { showCount(); });
    connect(records, &RecordListModel::rowsRemoved, this, [this] { showCount(); });
    connect(records, &RecordListModel::modelReset, this, [this] { showCount(); });
}

MainWindow::~MainWindow()
{
    // Tearing the widgets down moves the focus out of an editor; the window must not hear of it any more.
    m_editor->disconnect(this);
    m_listView->selectionModel()->disconnect(this);
}

// Lays out the splitter, the list group, the portable strip and the status bar; CommandControls
// places the command buttons and menus in the spots handed to it.
void MainWindow::buildUi()
{
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    // The user shares the height between the record and the list; on a small screen both still fit.
    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("SplitterDatensatzListe"));
    // Neither pane can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    outer->addWidget(m_splitter, 1);

    m_editor = new RecordEditorPanel(m_services.clock, m_splitter);
    // The editor's signals drive the list: entering marks the list changed, leaving writes the
    // value, a birthday edit recomputes the ages, and a refused input shows its reason in the
    // status bar.
    connect(m_editor, &RecordEditorPanel::editorEntered, this, &MainWindow::editorEntered);
    connect(m_editor, &RecordEditorPanel::editorLeft, this, &MainWindow::editorLeft);
    connect(m_editor, &RecordEditorPanel::birthdayEdited, this, &MainWindow::fillAges);
    connect(m_editor, &RecordEditorPanel::inputRefused, this, &MainWindow::setStatus);
    m_splitter->addWidget(m_editor);

    m_listGroup = new QGroupBox(QStringLiteral("Datensatz-Liste"), m_splitter);
    m_listGroup->setObjectName(QStringLiteral("GroupBoxDatensatzListe"));
    auto* groupLayout = new QHBoxLayout(m_listGroup);
    auto* listColumn = new QVBoxLayout;
    m_listView = new RecordListView(m_book->records(), m_listGroup);
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::showSelectedRecord);
    // Sorting moves rows, so a value still in an editor is written to the selected row before the
    // rows are reordered.
    connect(m_listView, &RecordListView::aboutToSort, this, &MainWindow::commitFocusedEditor);
    // A key typed into the list opens the search with that text, after the editor's value has been
    // written.
    connect(m_listView, &RecordListView::typedToSearch, this, [this](const QString& text) {
        commitFocusedEditor();
        m_search->openSearch(text);
    });
    listColumn->addWidget(m_listView, 1);
    auto* bottomRow = new QHBoxLayout;
    // Without a number, the label means the count is pending, which is how showCount(true) shows
    // it.
    m_countLabel = new QLabel(QStringLiteral("Anzahl: "), m_listGroup);
    m_countLabel->setObjectName(QStringLiteral("LabelAnzahlDS"));
    bottomRow->addWidget(m_countLabel);
    bottomRow->addStretch(1);
    m_debugButton = new QPushButton(QStringLiteral("Debug"), m_listGroup);
    m_debugButton->setObjectName(QStringLiteral("ButtonDebug"));
    // Stays hidden until applySettings shows it when settings.debug is set.
    m_debugButton->hide();
    connect(m_debugButton, &QPushButton::clicked, this, &MainWindow::writeDebugDump);
    bottomRow->addWidget(m_debugButton);
    listColumn->addLayout(bottomRow);
    groupLayout->addLayout(listColumn, 1);
    auto* buttonColumn = new QVBoxLayout;
    groupLayout->addLayout(buttonColumn);
    // CommandControls fills the button column, the bottom row, the editor and the menu bar; the
    // list's context menu is added right after.
    m_controls = new CommandControls(*this, {m_listGroup, buttonColumn, bottomRow, m_editor, menuBar()});
    m_controls->addListMenu(*m_listView);
    m_splitter->addWidget(m_listGroup);
    // The record keeps the height it needs where there is room; the list takes what remains.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    // A thin strip along the bottom edge tells at a glance whether the portable copy is running.
    m_strip = new QFrame(central);
    m_strip->setObjectName(QStringLiteral("Panel4"));
    // Green by default; startUp turns it red in portable mode.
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
    WindowPlacement::fitToScreen(*this, QSize(1180, 780));
}

void MainWindow::hideSwitchedOffCommands()
{
    m_controls->hideSwitchedOff(m_book->settings());
    m_editor->setDaysLivedVisible(m_book->settings().featureEnabled(FeatureKey::AnzeigeLebtage));
}

QString MainWindow::statusText() const
{
    return m_statusLabel->text();
}

bool MainWindow::oldFormatLoaded() const
{
    return m_book->oldFormatLoaded();
}

RecordListModel& MainWindow::recordList() const
{
    return m_book->records();
}

bool MainWindow::listChanged() const
{
    return m_book->isModified();
}

bool MainWindow::listReady() const
{
    return m_database->ready();
}

void MainWindow::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
    // Every new status clears the tooltip, so a detail from setStatusDetail must be set after its
    // status and lasts only until the next one.
    m_statusLabel->setToolTip(QString());
}

bool MainWindow::requireSelection()
{
    // A negative row means no record is selected.
    if (selectedRow() >= 0)
        return true;
    m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!"));
    m_listView->setFocus();
    return false;
}

void MainWindow::finishCommand(const QString& status)
{
    // Counterpart to lockCommands: shows the outcome, reopens the commands and gives the focus
    // back to the list.
    setStatus(status);
    unlockCommands();
    m_listView->setFocus();
}

void MainWindow::setStatusDetail(const QString& text)
{
    m_statusLabel->setToolTip(text);
}

void MainWindow::focusList()
{
    m_listView->setFocus();
}

AddressRecord MainWindow::shownRecord() const
{
    return m_editor->record();
}

QString MainWindow::shownValue(int field) const
{
    return m_editor->value(field);
}

MailSettings MainWindow::mailSettings() const
{
    return m_configDialog->mailSettings();
}

void MainWindow::setLink(const QString& path)
{
    // Without a selected record, the link is dropped without a message.
    const int row = selectedRow();
    if (row < 0)
        return;
    // A file's name can hold what a typed link may not; it would not come back from the database file.
    if (const QString refusal = m_editor->refusal(Field::Link, path); !refusal.isEmpty()) {
        setStatus(refusal);
        return;
    }
    // The path goes into the editor, the model and the modified flag together, so the shown
    // record, the list and the save button agree; the cast relies on the link editor being a
    // QLineEdit.
    static_cast<QLineEdit*>(m_editor->editor(Field::Link))->setText(path);
    recordList().setField(row, Field::Link, path);
    setListChanged(true);
}

void MainWindow::insertRecordsAndSelect(QList<AddressRecord> records)
{
    if (records.isEmpty())
        return;
    // insertRecords returns the row to select, and the focus then goes to the name editor where
    // that editor can take it.
    showListChange(m_book->records().insertRecords(std::move(records)), Focus::Name);
}

void MainWindow::showCount(bool pending)
{
    // For 250 records the label reads "Anzahl: 250"; while the count is pending, the number is
    // left out.
    m_countLabel->setText(pending ? QStringLiteral("Anzahl: ")
                                  : QStringLiteral("Anzahl: %1").arg(recordList().rowCount()));
}

void MainWindow::selectRow(int row)
{
    m_listView->selectRow(row);
}

void MainWindow::setListChanged(bool changed)
{
    m_book->setModified(changed);
    updateSaveButton();
}

void MainWindow::updateSaveButton()
{
    // Saving is offered only while the list is modified and the commands are open. A change made
    // during a locked command leaves the button off until unlockCommands reopens the controls with
    // the modified flag.
    m_controls->setSaveEnabled(m_book->isModified() && m_commandsOpen);
}

void MainWindow::lockCommands()
{
    // The flag drops first, so any updateSaveButton call during the command keeps the button off.
    m_commandsOpen = false;
    m_controls->close();
}

void MainWindow::unlockCommands()
{
    // Until a list has been read completely only "Beenden" opens, whatever command ran from the menu,
    // so nothing can be saved over a file that could not be read.
    if (!listReady()) {
        m_controls->openQuitOnly();
        return;
    }
    m_commandsOpen = true;
    m_controls->open(m_book->isModified());
}

// Pushes the stored settings into the list, the editor, the command objects and the dialogs; it
// runs after the book has taken the settings.
void MainWindow::applySettings()
{
    const Settings& settings = m_book->settings();
    m_book->records().setCaptions(settings.columnCaptions());
    // Only columns with a stored width are resized: for widths {200, none, 80}, columns 0 and 2
    // change and column 1 keeps its size.
    for (int column = 0; column < settings.columnWidths.size(); ++column) {
        if (const auto width = settings.columnWidths[column])
            m_listView->header()->resizeSection(column, *width);
    }
    m_editor->setLabels(settings.fieldLabels());
    // The editor's group boxes ask the stored caption list for four captions.
    m_editor->setGroupCaptions(CaptionList::items(settings.groupBoxCaptions, 4));
    const auto colour = [](const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    m_editor->setGradient(colour(settings.colourLeft), colour(settings.colourRight));
    m_editor->setSeparator(settings.separator);
    m_debugButton->setVisible(settings.debug);
    m_listView->setTypeToSearch(settings.searchAsYouType);
    hideSwitchedOffCommands();
    m_birthdays->applySettings(settings);
    m_search->applySettings(settings);
    m_webLookUps->applySettings(settings);
    m_mail->mailWindow().setConfigurationVisible(settings.featureEnabled(FeatureKey::EinstellungenKonfiguration));
    // The dialog learns the configuration path before showSettings fills it from the settings.
    m_configDialog->setConfigPath(m_book->paths().configPath());
    m_configDialog->showSettings();
}

MainWindow::StartupResult MainWindow::startUp()
{
    // showEvent may schedule this more than once before the first run; the flag makes later calls
    // return at once. It is set before the try, so a failed start is not repeated.
    if (m_started)
        return StartupResult::Running;
    m_started = true;
    try {
        m_book->setLocation(AppPaths::determine(m_options.programDirectory, m_options.dataDirOverride));
        const AppPaths& paths = m_book->paths();
        if (paths.portableMode) {
            setWindowTitle(kCaption + QStringLiteral(" - Portable Version"));
            QPalette stripPalette = m_strip->palette();
            stripPalette.setColor(QPalette::Window, Qt::red);
            m_strip->setPalette(stripPalette);
        }

        // One window per address book: a second one would overwrite the first one's records at its
        // next save.
        if (m_book->lockFolder() == FolderLock::Result::HeldElsewhere) {
            m_services.prompts.showError(
                QStringLiteral("Das Adressbuch im Ordner %1 ist bereits geöffnet (%2).\n\nEs kann nur in einem "
                               "Fenster zugleich bearbeitet werden. Bitte wechseln Sie zu dem geöffneten Fenster; "
                               "dieses wird beendet.")
                    .arg(QDir::toNativeSeparators(paths.dataDirectory), m_book->lockHolder()));
            return StartupResult::EndProgram;
        }

        // The commands stay closed while the configuration is prepared, since that step may prompt
        // and write to the status bar.
        lockCommands();
        const auto config =
            ConfigStartup::prepare(paths, m_services.prompts, [this](const QString& text) { setStatus(text); });
        if (config.outcome == ConfigStartup::Outcome::EndProgram)
            return StartupResult::EndProgram;
        if (config.outcome == ConfigStartup::Outcome::Failed) {
            // Without settings there is no database to work on: only "Beenden" stays usable.
            unlockCommands();
            // The throw reaches the catch below, which shows the startup error; startUp still
            // returns Running, so the window stays open.
            throw std::runtime_error("config.ini unreadable");
        }
        unlockCommands();
        m_listView->setFocus();

        m_book->setSettings(config.settings, AppPaths::OldDatabases::LookFor);
        // From here on, closeEvent commits, writes the widths, may sync and asks about saving
        // instead of closing at once.
        m_settingsRead = true;
        applySettings();

        // unlockCommands has just set the flag; clearing it keeps the save button off while the
        // list loads.
        m_commandsOpen = false;
        // A load that answers false ends the program here; a list that is not ready skips both the
        // check and the sync.
        if (!loadList())
            return StartupResult::EndProgram;
        if (listReady())
            startUpCheck();
        // Not for the birthday reminder at login: it only looks at the list and ends.
        if (listReady() && m_options.firstArgument.compare(QStringLiteral("g"), Qt::CaseInsensitive) != 0)
            m_sync->syncAutomatically();
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler bei der Programminitialisierung (FormShow)!"));
    }
    return StartupResult::Running;
}

void MainWindow::startUpCheck()
{
    // The "g" argument, in either letter case, starts the birthday reminder, and the window closes
    // when reminderStart answers false; otherwise the check runs only when autostartCheck is set.
    if (m_options.firstArgument.compare(QStringLiteral("g"), Qt::CaseInsensitive) == 0) {
        if (!m_birthdays->reminderStart())
            close();
    } else if (m_book->settings().autostartCheck) {
        runBirthdayCheck();
    }
}

bool MainWindow::loadList()
{
    return m_database->loadList();
}

bool MainWindow::saveList()
{
    // A value still in an editor is written to the list first, so that it is saved too.
    commitFocusedEditor();
    return m_database->saveList();
}

int MainWindow::selectedRow() const
{
    return m_listView->selectedRow();
}

void MainWindow::showListChange(int row, Focus focus)
{
    selectRow(row);
    setListChanged(true);
    // The new or changed row is selected and marked changed before the focus moves.
    QWidget* name = m_editor->editor(Field::NachnameFirma);
    // On the page "Weiteres" the name editor is hidden yet would take the focus, and the keys typed next
    // would rename the record unseen.
    if (focus == Focus::Name && name->isVisible() && name->isEnabled())
        name->setFocus();
    else
        m_listView->setFocus();
}

void MainWindow::showSelectedRecord()
{
    const int row = selectedRow();
    // On deselection the editor keeps showing the previous record.
    if (row < 0)
        return;
    m_editor->fill(recordList().record(row));
    fillAges();
    setStatus(QString());
}

void MainWindow::editorEntered(int)
{
    // Without a selection the typed text would have no row to go to, so the focus is sent back to
    // the list.
    if (selectedRow() < 0) {
        m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!"));
        m_listView->setFocus();
        return;
    }
    // Entering counts as a change even when nothing is typed afterwards.
    setListChanged(true);
}

void MainWindow::editorLeft(int field)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Every way out comes here (focus moving away, save, close, a menu command), and the picker hears of
    // its own focus loss only after this; what it shows must be what is written.
    m_editor->takeTypedText(field);
    m_listView->setField(row, field, m_editor->value(field));
}

void MainWindow::commitFocusedEditor()
{
    // A field number of zero means no editor has the focus.
    if (const int field = m_editor->focusedField())
        editorLeft(field);
}

void MainWindow::fillAges()
{
    const OperationLock lock(*this);
    // The ages come from the editor's birthday and date of death, not from the stored record, so
    // an edit shows before it is written.
    m_editor->showAge(AgeDisplay::compute(m_editor->birthday(), m_editor->dateOfDeath(), m_services.clock.today()));
}

void MainWindow::writeDebugDump()
{
    // Dumps the list as it is held now, together with the birthday commands' last result tables.
    DebugDump::write(m_book->paths().dataDirectory, recordList().records(), m_birthdays->lastListTable(),
                     m_birthdays->lastCheckTable());
}

void MainWindow::openConfiguration()
{
    // The configuration dialog runs under the lock; the status names it while it is open and is
    // cleared afterwards.
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Konfigurationsmenü!"));
    m_services.dialogs.run(*m_configDialog);
    setStatus(QString());
    m_listView->setFocus();
}

void MainWindow::runBirthdayCheck()
{
    // The focused editor is committed first, so the check sees what is being typed.
    commitFocusedEditor();
    m_birthdays->runBirthdayCheck();
}

void MainWindow::makeBirthdayList()
{
    // The list is built from the committed values, including the editor that has the focus.
    commitFocusedEditor();
    m_birthdays->makeBirthdayList();
}

void MainWindow::composeMail()
{
    commitFocusedEditor();
    m_mail->composeMail();
}

void MainWindow::requestQuit()
{
    close();
}

// m_ending makes closeEvent accept at once, with no saving, sync or question; exit(0) then ends
// the event loop.
void MainWindow::endProgram()
{
    m_ending = true;
    close();
    QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero timer lets the window appear before startup runs; when startUp asks to end, the
    // program ends through endProgram.
    if (!m_started) {
        QTimer::singleShot(0, this, [this] {
            if (startUp() == StartupResult::EndProgram)
                endProgram();
        });
    }
}

void MainWindow::writeColumnWidths()
{
    QString widths;
    // Each width is followed by '|', so widths 120, 80 and 200 give "120|80|200|". The
    // configuration file is written only when this text differs from the stored one.
    for (int column = 0; column < recordList().columnCount(); ++column)
        widths += QString::number(m_listView->header()->sectionSize(column)) + u'|';
    if (widths != m_book->settings().columnWidthsText)
        ConfigFile::writeValue(m_book->paths().configPath(), ConfigKeys::ListView, ConfigKeys::Spaltenbreite, widths);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Before the settings are read, or while endProgram runs, nothing is committed, synced or
    // saved.
    if (m_ending || !m_settingsRead) {
        event->accept();
        return;
    }
    // The close box and the menu take no focus: what is being typed belongs to the list that may be saved.
    commitFocusedEditor();
    writeColumnWidths();
    // The automatic sync runs only while the commands are open and a list is loaded, not in the
    // middle of another command.
    if (m_commandsOpen && m_book->isLoaded())
        m_sync->syncAutomatically();
    // If askSaveOnExit is off, or the user answers no, the window closes without saving.
    if (m_book->isModified() && m_book->settings().askSaveOnExit &&
        m_services.prompts.ask(QStringLiteral("Soll die Datensatz-Liste gespeichert werden?"))) {
        // Closing would throw the unsaved records away; the failure message has told the user why.
        if (!saveList()) {
            event->ignore();
            return;
        }
    }
    // The placement is stored only when the window really closes.
    WindowPlacement::store(*this);
    event->accept();
}

void MainWindow::restorePlacement()
{
    WindowPlacement::restore(*this);
}
