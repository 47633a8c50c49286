#include "MainWindow.h"

#include "BirthdayCommands.h"
#include "ClipboardCommands.h"
#include "ConfigStartup.h"
#include "DebugDump.h"
#include "HelpCommands.h"
#include "MailCommands.h"
#include "OperationLock.h"
#include "OutputCommands.h"
#include "RecordEditorPanel.h"
#include "SearchCommands.h"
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
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/UserPrompts.h"
#include "records/BackupRestore.h"
#include "records/CaptionList.h"
#include "records/DatabaseStore.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Kontura ") + QLatin1StringView(Kontura::kVersion);
constexpr int kDefaultColumnWidth = 120;

} // namespace

MainWindow::MainWindow(Services services, LaunchOptions options, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_options(std::move(options))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kCaption);
    m_model = new RecordListModel(this);
    buildUi();
    buildMenu();
    m_configDialog = new ConfigDialog(m_settings, m_services.prompts, this);
    m_mail = new MailCommands(*this, m_services);
    m_output = new OutputCommands(*this, m_services);
    m_search = new SearchCommands(*this, m_services);
    m_webLookUps = new WebLookUpCommands(*this, m_services);
    m_help = new HelpCommands(*this, m_services);
    m_clipboard = new ClipboardCommands(*this, m_services);
    m_birthdays = new BirthdayCommands(*this, m_services);
}

MainWindow::~MainWindow()
{
    // Tearing the widgets down moves the focus out of an editor; the window must not hear of it any more.
    m_editor->disconnect(this);
    m_listView->selectionModel()->disconnect(this);
}

QPushButton* MainWindow::commandButton(const QString& text, const char* name, std::function<void()> handler)
{
    auto* button = new QPushButton(text, m_listGroup);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, std::move(handler));
    return button;
}

QPushButton* MainWindow::commandButton(const QString& text, const char* name, void (MainWindow::*handler)())
{
    return commandButton(text, name, [this, handler] { (this->*handler)(); });
}

void MainWindow::buildUi()
{
    const auto output = [this](void (OutputCommands::*command)()) {
        return [this, command] { run(m_output, command); };
    };
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    m_editor = new RecordEditorPanel(m_services.clock, central);
    connect(m_editor, &RecordEditorPanel::editorEntered, this, &MainWindow::editorEntered);
    connect(m_editor, &RecordEditorPanel::editorLeft, this, &MainWindow::editorLeft);
    connect(m_editor, &RecordEditorPanel::birthdayEdited, this, &MainWindow::fillAges);
    connect(m_editor, &RecordEditorPanel::inputRefused, this, &MainWindow::setStatus);
    outer->addWidget(m_editor);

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
    m_listView->header()->setSectionsClickable(true);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_listView->header()->resizeSection(column, kDefaultColumnWidth);
    connect(m_listView->header(), &QHeaderView::sectionClicked, this, &MainWindow::headerClicked);
    m_listView->installEventFilter(this);
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::showSelectedRecord);
    listColumn->addWidget(m_listView, 1);

    auto* bottomRow = new QHBoxLayout;
    m_countLabel = new QLabel(QStringLiteral("Anzahl: "), m_listGroup);
    m_countLabel->setObjectName(QStringLiteral("LabelAnzahlDS"));
    bottomRow->addWidget(m_countLabel);
    bottomRow->addStretch(1);
    m_debugButton = commandButton(QStringLiteral("Debug"), "ButtonDebug", &MainWindow::writeDebugDump);
    m_debugButton->hide();
    bottomRow->addWidget(m_debugButton);
    m_quitButton = commandButton(QStringLiteral("Beenden"), "ButtonBeenden", &MainWindow::requestQuit);
    bottomRow->addWidget(m_quitButton);
    m_searchButton = new QPushButton(QStringLiteral("Suche"), m_listGroup);
    m_searchButton->setObjectName(QStringLiteral("ButtonSuche"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { run(m_search, &SearchCommands::openSearchDialog); });
    bottomRow->addWidget(m_searchButton);
    listColumn->addLayout(bottomRow);
    groupLayout->addLayout(listColumn, 1);

    auto* buttonColumn = new QVBoxLayout;
    m_saveButton = new QPushButton(QStringLiteral("Abspeichern"), m_listGroup);
    m_saveButton->setObjectName(QStringLiteral("ButtonDatensatzAendern"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveList(); });
    QPushButton* newButton =
        commandButton(QStringLiteral("Neuer Datensatz"), "ButtonNeuerDatensatz", &MainWindow::newRecord);
    QPushButton* copyButton =
        commandButton(QStringLiteral("Datensatz kopieren"), "ButtonDatensatzKopieren", &MainWindow::copyRecord);
    QPushButton* deleteButton =
        commandButton(QStringLiteral("Datensatz löschen"), "ButtonDatensatzLoeschen", &MainWindow::deleteRecord);
    QPushButton* textButton = commandButton(QStringLiteral("Export --> TXT"), "ButtonListeSpeichern",
                                            output(&OutputCommands::saveListAsText));
    QPushButton* sheetButton = commandButton(QStringLiteral("Export --> XLS"), "ButtonExcelExport",
                                             output(&OutputCommands::exportSpreadsheet));
    QPushButton* webButton = commandButton(QStringLiteral("Export --> HTM"), "ButtonWebdateiErstellen",
                                           output(&OutputCommands::exportWebPage));
    // The commands that live in the menus alone keep their named buttons, hidden, for the lock.
    QPushButton* recordTextButton = commandButton(QStringLiteral("Textdatei-Export"), "ButtonDatensatzSpeichern",
                                                  output(&OutputCommands::saveRecordAsText));
    QPushButton* recordPrintButton =
        commandButton(QStringLiteral("Drucken"), "ButtonDatensatzAusdrucken", output(&OutputCommands::printRecord));
    QPushButton* csvButton =
        commandButton(QStringLiteral("Export --> CSV"), "ButtonExportCSV", output(&OutputCommands::exportMailCsv));
    QPushButton* listPrintButton =
        commandButton(QStringLiteral("Drucken"), "ButtonListeAusdrucken", output(&OutputCommands::printList));
    QPushButton* importButton =
        commandButton(QStringLiteral("Import <-- CSV"), "ButtonImportCSV", output(&OutputCommands::importMailCsv));
    for (QPushButton* hidden : {recordTextButton, recordPrintButton, csvButton, listPrintButton, importButton})
        hidden->hide();
    QPushButton* listButton = commandButton(QStringLiteral("Geburtstagsliste"), "ButtonGeburtstagslisteErstellen",
                                            &MainWindow::makeBirthdayList);
    QPushButton* checkButton =
        commandButton(QStringLiteral("Geburtstags-Check"), "ButtonGeburtstagscheck", &MainWindow::runBirthdayCheck);
    for (QPushButton* button : {m_saveButton, newButton, copyButton, deleteButton})
        buttonColumn->addWidget(button);
    buttonColumn->addSpacing(12);
    for (QPushButton* button : {textButton, sheetButton, webButton})
        buttonColumn->addWidget(button);
    buttonColumn->addSpacing(12);
    for (QPushButton* button : {listButton, checkButton})
        buttonColumn->addWidget(button);
    buttonColumn->addStretch(1);
    groupLayout->addLayout(buttonColumn);
    using Place = RecordEditorPanel::Place;
    const auto iconButton = [this](Place place, const char* name, const QString& hint, const char* icon,
                                   const QString& fallback, auto handler) {
        QToolButton* button = m_editor->addButton(place, name, hint, QString::fromLatin1(icon), fallback);
        connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    // The helper is looked up at the click: the buttons and menus are built before the helpers exist.
    const auto on = [this](auto helper, auto command) {
        return [this, helper, command] { run(this->*helper, command); };
    };
    const QString terms = QStringLiteral("\n(Nutzungsbedingungen des Online-Anbieters sind zu beachten)");
    QToolButton* cacheButton =
        iconButton(Place::Names, "JvImgBtnCache", QStringLiteral("In Zwischenablage (Alle Infos)"), "edit-copy",
                   QStringLiteral("A"), on(&MainWindow::m_clipboard, &ClipboardCommands::copyRecordToClipboard));
    QToolButton* cacheAddressButton = iconButton(
        Place::Names, "JvImgBtnCacheAdresse", QStringLiteral("In Zwischenablage (Adressdaten)"), "edit-paste",
        QStringLiteral("B"), on(&MainWindow::m_clipboard, &ClipboardCommands::copyAddressToClipboard));
    QToolButton* phoneBookButton = iconButton(
        Place::Address, "JvImgBtnTelefonbuchSuche", QStringLiteral("Telefonbuch-Suche (Internet)") + terms,
        "system-search", QStringLiteral("T"), on(&MainWindow::m_webLookUps, &WebLookUpCommands::openPhoneBookSearch));
    QToolButton* mapButton =
        iconButton(Place::Address, "JvImgBtnKarte", QStringLiteral("Karte (Internet)") + terms, "mark-location",
                   QStringLiteral("K"), on(&MainWindow::m_webLookUps, &WebLookUpCommands::showMap));
    QToolButton* weatherButton =
        iconButton(Place::Address, "JvImgBtnWetter", QStringLiteral("Wetter (Internet)") + terms, "weather-clear",
                   QStringLiteral("W"), on(&MainWindow::m_webLookUps, &WebLookUpCommands::showWeather));
    QToolButton* privateMailButton = iconButton(
        Place::PrivateMail, "ButtonCacheEMailPrivat", QStringLiteral("E-Mail-Adresse in Zwischenablage kopieren"), "",
        QStringLiteral("C"), on(&MainWindow::m_clipboard, &ClipboardCommands::copyPrivateMailToClipboard));
    QToolButton* businessMailButton = iconButton(
        Place::BusinessMail, "ButtonCacheEMailGesch", QStringLiteral("E-Mail-Adresse in Zwischenablage kopieren"), "",
        QStringLiteral("C"), on(&MainWindow::m_clipboard, &ClipboardCommands::copyBusinessMailToClipboard));
    QToolButton* linkChooseButton =
        iconButton(Place::Link, "JvImgBtnLinkAuswahl", QStringLiteral("Link auswählen"), "document-open",
                   QStringLiteral("Ändern"), on(&MainWindow::m_webLookUps, &WebLookUpCommands::chooseLink));
    QToolButton* linkOpenButton =
        iconButton(Place::Link, "JvImgBtnLinkStarten", QStringLiteral("Link aufrufen"), "go-jump",
                   QStringLiteral("Öffnen"), on(&MainWindow::m_webLookUps, &WebLookUpCommands::openLink));
    QToolButton* mailButton =
        m_editor->addButton(Place::Names, "JvImgBtnEMailVerfassen", QStringLiteral("E-Mail schreiben"),
                            QStringLiteral("mail-message-new"), QStringLiteral("@"));
    connect(mailButton, &QToolButton::clicked, this, &MainWindow::composeMail);
    // In the order the lock closes them.
    m_lockedButtons = {recordTextButton,  recordPrintButton,  cacheButton,     cacheAddressButton, mailButton,
                       privateMailButton, businessMailButton, phoneBookButton, mapButton,          weatherButton,
                       linkOpenButton,    linkChooseButton,   m_saveButton,    newButton,          copyButton,
                       deleteButton,      textButton,         sheetButton,     webButton,          csvButton,
                       listButton,        checkButton,        m_quitButton,    m_searchButton,     listPrintButton};
    m_switchable[FeatureKey::DatensatzCache].append(cacheButton);
    m_switchable[FeatureKey::DatensatzCacheAdresse].append(cacheAddressButton);
    m_switchable[FeatureKey::DatensatzTelefonbuchSuche].append(phoneBookButton);
    m_switchable[FeatureKey::DatensatzKarte].append(mapButton);
    m_switchable[FeatureKey::DatensatzWetter].append(weatherButton);
    m_switchable[FeatureKey::DateiverknuepfungOeffnen].append(linkOpenButton);
    m_switchable[FeatureKey::DateiverknuepfungAendern].append(linkChooseButton);
    m_switchable[FeatureKey::DatensatzlisteSuchen].append(m_searchButton);
    m_switchable[FeatureKey::DatensatzlisteExportTXT].append(textButton);
    m_switchable[FeatureKey::DatensatzlisteExportXLS].append(sheetButton);
    m_switchable[FeatureKey::DatensatzlisteExportHTM].append(webButton);
    m_switchable[FeatureKey::DatensatzEMail].append(mailButton);
    m_switchable[FeatureKey::DatensatzlisteAbspeichern].append(m_saveButton);
    m_switchable[FeatureKey::DatensatzlisteNeu].append(newButton);
    m_switchable[FeatureKey::DatensatzlisteKopieren].append(copyButton);
    m_switchable[FeatureKey::DatensatzlisteLoeschen].append(deleteButton);
    m_switchable[FeatureKey::GeburtstagsListe].append(listButton);
    m_switchable[FeatureKey::GeburtstagsCheck].append(checkButton);

    outer->addWidget(m_listGroup, 1);

    // A thin strip along the bottom edge tells at a glance whether the portable copy is running.
    m_strip = new QFrame(central);
    m_strip->setObjectName(QStringLiteral("Panel4"));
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

    for (QAbstractButton* button : m_lockedButtons)
        button->setEnabled(false);
    resize(1180, 780);
}

void MainWindow::buildMenu()
{
    const auto output = [this](void (OutputCommands::*command)()) {
        return [this, command] { run(m_output, command); };
    };
    const auto entry = [this](QMenu* menu, const QString& text, const char* name, auto handler,
                              const QString& featureKey = {}) {
        QAction* action = menu->addAction(text, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        if (!featureKey.isEmpty())
            m_switchable[featureKey].append(action);
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("MenuDatei"));
    entry(file, QStringLiteral("Datensicherung (Datenbankdatei wegkopieren)"), "MenuDatensicherung",
          &MainWindow::backUpData, FeatureKey::Datensicherung);
    entry(file, QStringLiteral("Datenwiederherstellung"), "MenuDatenwiederherstellung", &MainWindow::restoreData,
          FeatureKey::Datenwiederherstellung);
    file->addSeparator();
    entry(file, QStringLiteral("Beenden"), "MenuDateiBeenden", &MainWindow::requestQuit);

    QMenu* record = menuBar()->addMenu(QStringLiteral("Daten&satz"));
    record->setObjectName(QStringLiteral("MenuDatensatz"));
    entry(record, QStringLiteral("Export --> Textdatei"), "DatensatzExportTextdatei1",
          output(&OutputCommands::saveRecordAsText), FeatureKey::DatensatzExportTXT);
    entry(record, QStringLiteral("Export --> vCard"), "DatensatzExportVCard1",
          output(&OutputCommands::exportRecordVCard));
    entry(record, QStringLiteral("Drucken"), "DatensatzDrucken1", output(&OutputCommands::printRecord),
          FeatureKey::DatensatzDrucken);
    // The helper is looked up at the click: the buttons and menus are built before the helpers exist.
    const auto on = [this](auto helper, auto command) {
        return [this, helper, command] { run(this->*helper, command); };
    };
    entry(record, QStringLiteral("In Zwischenablage (Alle Infos)"), "InZwischenablageAlleInfos1",
          on(&MainWindow::m_clipboard, &ClipboardCommands::copyRecordToClipboard), FeatureKey::DatensatzCache);
    entry(record, QStringLiteral("In Zwischenablage (Adressdaten)"), "InZwischenablageAdressdaten1",
          on(&MainWindow::m_clipboard, &ClipboardCommands::copyAddressToClipboard), FeatureKey::DatensatzCacheAdresse);
    entry(record, QStringLiteral("E-Mail schreiben"), "eMailverfassen1", &MainWindow::composeMail,
          FeatureKey::DatensatzEMail);
    entry(record, QStringLiteral("Telefonbuch-Suche (Internet)"), "TelefonbuchSucheInternet1",
          on(&MainWindow::m_webLookUps, &WebLookUpCommands::openPhoneBookSearch),
          FeatureKey::DatensatzTelefonbuchSuche);
    entry(record, QStringLiteral("Karte (Internet)"), "KarteInternet1",
          on(&MainWindow::m_webLookUps, &WebLookUpCommands::showMap), FeatureKey::DatensatzKarte);
    entry(record, QStringLiteral("Wetter (Internet)"), "WetterInternet1",
          on(&MainWindow::m_webLookUps, &WebLookUpCommands::showWeather), FeatureKey::DatensatzWetter);

    QMenu* list = menuBar()->addMenu(QStringLiteral("Datensatz-&Liste"));
    list->setObjectName(QStringLiteral("MenuDatensatzListe"));
    QAction* save = entry(
        list, QStringLiteral("Datensätze speichern"), "MenuDatensaetzeSpeichern", [this] { saveList(); },
        FeatureKey::DatensatzlisteAbspeichern);
    save->setShortcut(QKeySequence::Save);
    entry(list, QStringLiteral("Neuer Datensatz"), "MenuNeuerDatensatz", &MainWindow::newRecord,
          FeatureKey::DatensatzlisteNeu);
    entry(list, QStringLiteral("Datensatz kopieren"), "MenuDatensatzKopieren", &MainWindow::copyRecord,
          FeatureKey::DatensatzlisteKopieren);
    entry(list, QStringLiteral("Datensatz löschen"), "MenuDatensatzLoeschen", &MainWindow::deleteRecord,
          FeatureKey::DatensatzlisteLoeschen);
    entry(list, QStringLiteral("Drucken"), "DatensatzlisteDrucken1", output(&OutputCommands::printList),
          FeatureKey::DatensatzlisteDrucken);
    entry(list, QStringLiteral("Export --> Textdatei"), "DatensatzlisteExportTextdatei1",
          output(&OutputCommands::saveListAsText), FeatureKey::DatensatzlisteExportTXT);
    entry(list, QStringLiteral("Export --> Excel"), "ExportierennachExcel1", output(&OutputCommands::exportSpreadsheet),
          FeatureKey::DatensatzlisteExportXLS);
    entry(list, QStringLiteral("Export --> Webdatei"), "Webdateierstellen1", output(&OutputCommands::exportWebPage),
          FeatureKey::DatensatzlisteExportHTM);
    entry(list, QStringLiteral("Export --> CSV (Mail)"), "ExportCSVMail1", output(&OutputCommands::exportMailCsv),
          FeatureKey::DatensatzlisteExportCSV);
    entry(list, QStringLiteral("Import <-- CSV (Mail)"), "ImportCSVMail1", output(&OutputCommands::importMailCsv),
          FeatureKey::DatensatzlisteImportCSV);
    entry(list, QStringLiteral("Export --> vCard"), "ExportVCard1", output(&OutputCommands::exportVCards));
    entry(list, QStringLiteral("Import <-- vCard"), "ImportVCard1", output(&OutputCommands::importVCards));
    entry(
        list, QStringLiteral("Suche"), "Suche1", [this] { run(m_search, &SearchCommands::openSearchDialog); },
        FeatureKey::DatensatzlisteSuchen);

    QMenu* birthdays = menuBar()->addMenu(QStringLiteral("&Geburtstage"));
    birthdays->setObjectName(QStringLiteral("MenuGeburtstage"));
    entry(birthdays, QStringLiteral("Geburtstagsliste erstellen"), "Geburtstagslisteerstellen1",
          &MainWindow::makeBirthdayList, FeatureKey::GeburtstagsListe);
    entry(birthdays, QStringLiteral("Geburtstags-Check"), "MenuGeburtstagsCheck", &MainWindow::runBirthdayCheck,
          FeatureKey::GeburtstagsCheck);
    birthdays->addSeparator();
    entry(birthdays, QStringLiteral("Export --> Kalender (iCal)"), "ExportKalenderiCal1",
          [this] { run(m_birthdays, &BirthdayCommands::exportCalendar); });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Einstellungen"));
    settings->setObjectName(QStringLiteral("MenuEinstellungen"));
    entry(settings, QStringLiteral("Konfiguration"), "MenuKonfiguration", &MainWindow::openConfiguration,
          FeatureKey::EinstellungenKonfiguration);
    QAction* loginReminder = settings->addAction(QStringLiteral("Geburtstags-Erinnerung bei der Anmeldung"));
    loginReminder->setObjectName(QStringLiteral("ErinnerungBeiAnmeldung1"));
    loginReminder->setCheckable(true);
    connect(loginReminder, &QAction::triggered, this,
            [this, loginReminder](bool on) { loginReminder->setChecked(m_birthdays->setLoginReminder(on)); });
    // The entry may have been removed elsewhere (the desktop's own session settings), so look each time.
    connect(settings, &QMenu::aboutToShow, this,
            [this, loginReminder] { loginReminder->setChecked(m_birthdays->loginReminderPresent()); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("MenuHilfe"));
    entry(help, QStringLiteral("Info"), "Info1", on(&MainWindow::m_help, &HelpCommands::showInfo), FeatureKey::Info);
    entry(help, QStringLiteral("Anleitung"), "Anleitung1", on(&MainWindow::m_help, &HelpCommands::openManual),
          FeatureKey::Anleitung);
    entry(help, QStringLiteral("FAQ im Internet"), "FAQimInternet1", on(&MainWindow::m_help, &HelpCommands::openFaq));
    entry(help, QStringLiteral("Kontura im Internet"), "KonturaimInternet1",
          on(&MainWindow::m_help, &HelpCommands::openWebsite));
}

void MainWindow::hideSwitchedOffCommands()
{
    for (auto it = m_switchable.cbegin(); it != m_switchable.cend(); ++it) {
        if (m_settings.featureEnabled(it.key()))
            continue;
        for (QObject* command : it.value()) {
            if (auto* widget = qobject_cast<QWidget*>(command))
                widget->setVisible(false);
            else if (auto* action = qobject_cast<QAction*>(command))
                action->setVisible(false);
        }
    }
    m_editor->setDaysLivedVisible(m_settings.featureEnabled(FeatureKey::AnzeigeLebtage));
}

QString MainWindow::statusText() const
{
    return m_statusLabel->text();
}

bool MainWindow::oldFormatLoaded() const
{
    return m_store && m_store->oldFormatLoaded();
}

void MainWindow::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
    m_statusLabel->setToolTip(QString());
}

bool MainWindow::requireSelection()
{
    if (selectedRow() >= 0)
        return true;
    m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!"));
    m_listView->setFocus();
    return false;
}

void MainWindow::finishCommand(const QString& status)
{
    setStatus(status);
    unlockCommands();
    m_listView->setFocus();
}

void MainWindow::statusLabelToolTip(const QString& text)
{
    m_statusLabel->setToolTip(text);
}

void MainWindow::setLink(const QString& path)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // A file's name can hold what a typed link may not; it would not come back from the database file.
    if (const QString refusal = m_editor->refusal(Field::Link, path); !refusal.isEmpty()) {
        setStatus(refusal);
        return;
    }
    static_cast<QLineEdit*>(m_editor->editor(Field::Link))->setText(path);
    m_model->setField(row, Field::Link, path);
    setListChanged(true);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Search-as-you-type: a printable key in the list opens the search with that character.
    if (watched == m_listView && event->type() == QEvent::KeyPress && m_settings.searchAsYouType) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && text.size() == 1 && text[0].isPrint() && text[0] != u' ') {
            commitFocusedEditor();
            m_search->openSearch(text);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::insertRecordsAndSelect(const QList<AddressRecord>& records)
{
    if (records.isEmpty())
        return;
    showCount(true);
    selectAfterChange(m_model->insertRecords(records));
    focusNameEditor();
}

void MainWindow::showCount(bool pending)
{
    m_countLabel->setText(pending ? QStringLiteral("Anzahl: ") : QStringLiteral("Anzahl: %1").arg(m_model->rowCount()));
}

void MainWindow::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_listView->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_listView->scrollTo(index);
}

void MainWindow::setListChanged(bool changed)
{
    m_listChanged = changed;
    updateSaveButton();
}

void MainWindow::updateSaveButton()
{
    m_saveButton->setEnabled(m_listChanged && m_commandsOpen);
}

void MainWindow::lockCommands()
{
    m_commandsOpen = false;
    for (QAbstractButton* button : m_lockedButtons)
        button->setEnabled(false);
}

void MainWindow::unlockCommands()
{
    // Until a list has been read completely only "Beenden" opens, whatever command ran from the menu,
    // so nothing can be saved over a file that could not be read.
    if (!m_listLoaded) {
        m_quitButton->setEnabled(true);
        return;
    }
    m_commandsOpen = true;
    for (QAbstractButton* button : m_lockedButtons)
        button->setEnabled(button != m_saveButton || m_listChanged);
}

void MainWindow::applySettings()
{
    m_model->setCaptions(m_settings.columnCaptions());
    for (int column = 0; column < m_settings.columnWidths.size(); ++column) {
        if (const auto width = m_settings.columnWidths[column])
            m_listView->header()->resizeSection(column, *width);
    }
    m_editor->setLabels(m_settings.fieldLabels());
    m_editor->setGroupCaptions(CaptionList::items(m_settings.groupBoxCaptions, 4));
    const auto colour = [](const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    m_editor->setGradient(colour(m_settings.colourLeft), colour(m_settings.colourRight));
    m_debugButton->setVisible(m_settings.debug);
    hideSwitchedOffCommands();
    m_birthdays->applySettings(m_settings);
    m_search->applySettings(m_settings);
    m_webLookUps->applySettings(m_settings);
    m_mail->mailWindow().setConfigurationVisible(m_settings.featureEnabled(FeatureKey::EinstellungenKonfiguration));
    m_configDialog->setConfigPath(m_paths.configPath());
    m_configDialog->showSettings();
}

MainWindow::StartupResult MainWindow::startUp()
{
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

        // One window per address book: a second one would overwrite the first one's records at its
        // next save. The folder is made here so the lock can lie in it on a first start.
        FileSystem::createPrivateFolder(m_paths.dataDirectory);
        m_lock = std::make_unique<FolderLock>(m_paths.dataDirectory);
        if (m_lock->tryLock() == FolderLock::Result::HeldElsewhere) {
            m_services.prompts.showError(
                QStringLiteral("Das Adressbuch im Ordner %1 ist bereits geöffnet (%2).\n\nEs kann nur in einem "
                               "Fenster zugleich bearbeitet werden. Bitte wechseln Sie zu dem geöffneten Fenster; "
                               "dieses wird beendet.")
                    .arg(QDir::toNativeSeparators(m_paths.dataDirectory), m_lock->holder()));
            return StartupResult::EndProgram;
        }

        lockCommands();
        const auto config =
            ConfigStartup::prepare(m_paths, m_services.prompts, [this](const QString& text) { setStatus(text); });
        if (config.outcome == ConfigStartup::Outcome::EndProgram)
            return StartupResult::EndProgram;
        if (config.outcome == ConfigStartup::Outcome::Failed) {
            // Without settings there is no database to work on: only "Beenden" stays usable.
            unlockCommands();
            throw std::runtime_error("config.ini unreadable");
        }
        unlockCommands();
        m_listView->setFocus();

        m_settings = config.settings;
        m_settingsRead = true;
        applySettings();

        m_listChanged = false;
        m_commandsOpen = false;
        QApplication::processEvents();
        if (!loadList())
            return StartupResult::EndProgram;
        if (m_listLoaded)
            startUpCheck();
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler bei der Programminitialisierung (FormShow)!"));
    }
    return StartupResult::Running;
}

void MainWindow::startUpCheck()
{
    if (m_options.firstArgument.compare(QStringLiteral("g"), Qt::CaseInsensitive) == 0) {
        if (!m_birthdays->reminderStart())
            close();
    } else if (m_settings.autostartCheck) {
        runBirthdayCheck();
    }
}

bool MainWindow::loadList()
{
    m_listLoaded = false;
    const OperationLock lock(*this);
    m_store = std::make_unique<DatabaseStore>(m_paths.databaseStorePaths(m_settings, AppPaths::OldDatabases::LookFor),
                                              m_settings.separator, m_services.prompts);
    if (m_lock && m_lock->isLocked())
        m_store->removeLeftoverTemporaries();
    m_editor->setSeparator(m_store->separator());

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
        if (content->wasEmpty) {
            m_model->appendRecord(AddressRecord());
            m_listChanged = true;
        }
    }
    if (!content || m_model->rowCount() == 0) {
        showCount();
        m_services.prompts.showError(QStringLiteral("Fehler beim Daten einlesen! Prüfen Sie die Datenbank-Datei!"));
        unlockCommands();
        return true;
    }
    m_listLoaded = true;
    showCount();
    selectRow(0);
    m_listView->setFocus();
    unlockCommands();
    return true;
}

bool MainWindow::writeList(QString* error, DatabaseStore::Overwrite overwrite)
{
    showCount(true);
    const bool written = m_store->save(m_model->records(), error, overwrite);
    showCount();
    return written;
}

bool MainWindow::saveList()
{
    if (!m_listLoaded)
        return false;
    commitFocusedEditor();
    // Another program (an import, a second copy of Kontura on another machine, a sync tool) may have
    // written the file since it was read: its records would be lost without a word.
    auto overwrite = DatabaseStore::Overwrite::IfUnchanged;
    if (m_store->changedSinceRead()) {
        if (!m_services.prompts.ask(
                QStringLiteral("Die Datenbank-Datei %1 wurde seit dem Einlesen von einem anderen Programm geändert.\n\n"
                               "Soll sie trotzdem mit der Liste dieses Fensters überschrieben werden? Die Änderungen "
                               "des anderen Programms gehen dabei verloren (die bisherige Datei bleibt als "
                               "Sicherungskopie erhalten).")
                    .arg(QDir::toNativeSeparators(m_store->paths().database)))) {
            setStatus(QStringLiteral("Speichern abgebrochen: die Datenbank-Datei wurde von einem anderen Programm "
                                     "geändert."));
            m_listView->setFocus();
            return false;
        }
        overwrite = DatabaseStore::Overwrite::Always;
    }
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Datensatz-Liste wird gespeichert!"));
    QString error;
    if (!writeList(&error, overwrite)) {
        // The file on disk is untouched and the records stay here, so the user can make room and save again.
        setListChanged(true);
        setStatus(QStringLiteral("Abbruch beim Speichern der Datensatz-Liste!"));
        unlockCommands();
        m_services.prompts.showError(
            QStringLiteral("Die Datensatz-Liste konnte nicht gespeichert werden (%1).\n\nDie Datenbank-Datei %2 ist "
                           "unverändert, und alle Änderungen sind noch im Programm. Bitte beheben Sie die Ursache "
                           "(zum Beispiel fehlenden Speicherplatz) und speichern Sie erneut.")
                .arg(error, m_store->paths().database));
        m_listView->setFocus();
        return false;
    }
    setListChanged(false);
    setStatus(QStringLiteral("Datensatz-Liste erfolgreich gespeichert!"));
    unlockCommands();
    m_listView->setFocus();
    return true;
}

int MainWindow::selectedRow() const
{
    const QModelIndexList rows = m_listView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void MainWindow::selectAfterChange(int row)
{
    selectRow(row);
    showCount();
    m_listView->setFocus();
    setListChanged(true);
}

void MainWindow::focusNameEditor()
{
    // On the page "Weiteres" the name editor is hidden yet would take the focus, and the keys typed next
    // would rename the record unseen.
    QWidget* name = m_editor->editor(Field::NachnameFirma);
    if (name->isVisible() && name->isEnabled())
        name->setFocus();
    else
        m_listView->setFocus();
}

void MainWindow::showSelectedRecord()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_editor->fill(m_model->record(row));
    fillAges();
    setStatus(QString());
}

void MainWindow::editorEntered(int)
{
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
    const bool wasSortedByName = m_model->sortedByName();
    const int newRow = m_model->setField(row, field, m_editor->value(field));
    if (!wasSortedByName && m_model->sortedByName()) {
        m_listView->header()->setSortIndicatorShown(false);
        m_columnClicks.reset();
    }
    if (newRow != row)
        m_listView->scrollTo(m_model->index(newRow, 0));
}

void MainWindow::commitFocusedEditor()
{
    if (const int field = m_editor->focusedField())
        editorLeft(field);
}

void MainWindow::headerClicked(int section)
{
    commitFocusedEditor();
    const Qt::SortOrder order = m_columnClicks.click(section);
    m_model->sortByColumn(section, order);
    m_listView->header()->setSortIndicatorShown(true);
    m_listView->header()->setSortIndicator(section, order);
    if (const int row = selectedRow(); row >= 0)
        m_listView->scrollTo(m_model->index(row, 0));
}

void MainWindow::newRecord()
{
    commitFocusedEditor();
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Neuer Datensatz wird eingefügt!"));
    showCount(true);
    selectAfterChange(m_model->appendRecord(AddressRecord()));
    setStatus(QStringLiteral("Neuer Datensatz erfolgreich eingefügt!"));
    focusNameEditor();
}

void MainWindow::copyRecord()
{
    commitFocusedEditor();
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Datensatz wird kopiert!"));
    const int row = selectedRow();
    if (row < 0) {
        const QString text = QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!");
        m_services.prompts.inform(text);
        setStatus(text);
        return;
    }
    showCount(true);
    const AddressRecord copy = m_model->record(row);
    selectAfterChange(m_model->insertRecord(copy));
    setStatus(QStringLiteral("Datensatz erfolgreich kopiert!"));
    focusNameEditor();
}

void MainWindow::deleteRecord()
{
    commitFocusedEditor();
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Datensatz wird gelöscht!"));
    const int row = selectedRow();
    QString refusal;
    if (m_model->rowCount() < 2)
        refusal = QStringLiteral("Letzter Datensatz kann nicht gelöscht werden! Sie können ihn aber abändern!");
    else if (row < 0)
        refusal = QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!");

    if (!refusal.isEmpty()) {
        m_services.prompts.inform(refusal);
        setStatus(refusal);
    } else if (!m_services.prompts.ask(QStringLiteral("Soll der ausgewählte Datensatz wirklich gelöscht werden?"),
                                       UserPrompts::Default::No)) {
        setStatus(QStringLiteral("Datensatz-Löschung abgebrochen!"));
    } else {
        showCount(true);
        m_model->removeRecord(row);
        selectAfterChange(row > 0 ? row - 1 : 0);
        setStatus(QStringLiteral("Datensatz erfolgreich gelöscht!"));
    }
    m_listView->setFocus();
}

void MainWindow::fillAges()
{
    const OperationLock lock(*this);
    m_editor->showAge(AgeDisplay::compute(m_editor->birthday(), m_editor->dateOfDeath(), m_services.clock.today()));
}

void MainWindow::writeDebugDump()
{
    DebugDump::write(m_paths.dataDirectory, m_model->records(), m_birthdays->lastListTable(),
                     m_birthdays->lastCheckTable());
}

BackupRestore MainWindow::backupRestore()
{
    return BackupRestore(m_store->paths().database, m_paths.userFolder, m_services.prompts,
                         [this](const QString& text) { setStatus(text); });
}

void MainWindow::backUpData()
{
    if (!m_store)
        return;
    const OperationLock lock(*this);
    backupRestore().backup();
    m_listView->setFocus();
}

void MainWindow::restoreData()
{
    if (!m_store)
        return;
    const OperationLock lock(*this);
    const auto outcome = backupRestore().restore();
    if (outcome == BackupRestore::RestoreOutcome::Restored) {
        // Closing must not offer to save the old list over the file just restored.
        m_listChanged = false;
        close();
        return;
    }
    m_listView->setFocus();
}

void MainWindow::openConfiguration()
{
    const OperationLock lock(*this);
    setStatus(QStringLiteral("Konfigurationsmenü!"));
    m_services.dialogs.run(*m_configDialog);
    setStatus(QString());
    m_listView->setFocus();
}

void MainWindow::runBirthdayCheck()
{
    commitFocusedEditor();
    m_birthdays->runBirthdayCheck();
}

void MainWindow::makeBirthdayList()
{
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

void MainWindow::endProgram()
{
    m_ending = true;
    close();
    QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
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
    for (int column = 0; column < m_model->columnCount(); ++column)
        widths += QString::number(m_listView->header()->sectionSize(column)) + u'|';
    if (widths != m_settings.columnWidthsText)
        ConfigFile::writeValue(m_paths.configPath(), ConfigKeys::ListView, ConfigKeys::Spaltenbreite, widths);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending || !m_settingsRead) {
        event->accept();
        return;
    }
    // The close box and the menu take no focus: what is being typed belongs to the list that may be saved.
    commitFocusedEditor();
    writeColumnWidths();
    if (m_listChanged && m_settings.askSaveOnExit &&
        m_services.prompts.ask(QStringLiteral("Soll die Datensatz-Liste gespeichert werden?"))) {
        // Closing would throw the unsaved records away; the failure message has told the user why.
        if (!saveList()) {
            event->ignore();
            return;
        }
    }
    WindowPlacement::store(*this);
    event->accept();
}

void MainWindow::restorePlacement()
{
    WindowPlacement::restore(*this);
}
