/*
 * Runs the birthday mail window: prepareNewMail fills the fields, and sendMail freezes them and
 * starts a send through the MailSender. On the sender's finished signal, sendFinished opens the
 * window again, sets the status and writes the log. The texts of the five fields at the last
 * preparation or successful send are the baseline that reject compares against before it lets
 * typed text be dropped. While a send runs, every button but Abbrechen is disabled, and Abbrechen,
 * Escape or the close box cancel the send instead of closing. The log path is set anew each time
 * the window is shown.
 */
#include "MailWindow.h"

#include "MailLog.h"
#include "config/ConfigDialog.h"
#include "platform/Clock.h"
#include "platform/DialogRunner.h"
#include "platform/RowHeightDelegate.h"
#include "platform/TextFieldValidator.h"
#include "platform/UserPrompts.h"
#include "platform/Windows1252.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The status shown before and during a send.
const QString kStatusDashes = QStringLiteral("Status: -----------------------------");

} // namespace

MailWindow::MailWindow(ConfigDialog& configuration, UserPrompts& prompts, DialogRunner& dialogs, Clock& clock,
                       QWidget* parent)
    : QDialog(parent), m_configuration(configuration), m_prompts(prompts), m_dialogs(dialogs), m_clock(clock),
      m_sender(clock, this)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Geburtstags-Mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(&m_sender, &MailSender::finished, this, &MailWindow::sendFinished);
    // Notes arrive during the send and are kept until sendFinished writes them to the log.
    connect(&m_sender, &MailSender::note, this, [this](const QString& note) { m_notes.append(note); });

    auto* form = new QFormLayout;
    const auto edit = [&](const char* name, const QString& label) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        // Every text of a mail also goes into the mail log, which is Windows-1252 like all files here.
        field->setValidator(new TextFieldValidator(field));
        // A refused keystroke is reported in the status line, as a refused character in the body
        // is.
        connect(field, &QLineEdit::inputRejected, this,
                [this] { m_status->setText(TextFieldValidator::rejectionMessage()); });
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        form->addRow(caption, field);
        return field;
    };
    m_to = edit("LabeledEditAn", QStringLiteral("&An:"));
    m_cc = edit("LabeledEditKopie", QStringLiteral("&Kopie:"));
    m_bcc = edit("LabeledEditBlindkopie", QStringLiteral("B&lindkopie:"));
    m_subject = edit("LabeledEditBetreff", QStringLiteral("Be&treff:"));

    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("MemoBody"));
    m_body->setAccessibleName(QStringLiteral("Text der E-Mail"));
    m_body->setMinimumSize(560, 200);
    // The body has no validator, so each change is checked afterwards and unencodable characters
    // are taken out.
    connect(m_body, &QPlainTextEdit::textChanged, this, &MailWindow::refuseUnencodableBody);

    m_files = new QListWidget(this);
    RowHeightDelegate::install(*m_files);
    m_files->setObjectName(QStringLiteral("lvFiles"));
    // Item views do not take their name from a buddy label.
    m_files->setAccessibleName(QStringLiteral("Dateianhänge"));
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->setMaximumHeight(90);
    auto* filesLabel = new QLabel(QStringLiteral("&Dateianhänge:"), this);
    filesLabel->setBuddy(m_files);

    const auto button = [&](const char* name, const QString& text, void (MailWindow::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    QPushButton* add = button("BitBtnDateianhang", QStringLiteral("Datei hinzufügen"), &MailWindow::addAttachment);
    QPushButton* remove =
        button("BitBtnDateianhangLoeschen", QStringLiteral("Datei löschen"), &MailWindow::removeAttachment);
    QPushButton* configure = m_configure =
        button("ButtonKonfiguration", QStringLiteral("Mail-Konfiguration"), &MailWindow::openConfiguration);
    QPushButton* send = button("ButtonMailSenden", QStringLiteral("E-Mail versenden"), &MailWindow::sendMail);
    m_close = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_close->setObjectName(QStringLiteral("ButtonAbbrechen"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Every button of the window, Abbrechen included; lockControls and unlockControls switch
    // exactly these.
    m_buttons = {m_close, add, remove, configure, send};

    m_status = new QLabel(kStatusDashes, this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));

    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch(1);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(m_files, 1);
    filesRow->addLayout(fileButtons);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(configure);
    bottom->addWidget(send);
    bottom->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_body, 1);
    layout->addWidget(filesLabel);
    layout->addLayout(filesRow);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The empty fields are the first baseline for reject.
    m_untyped = texts();
}

void MailWindow::prepareNewMail(const QString& caption, const QString& to, const QString& subject,
                                const QStringList& body)
{
    setWindowTitle(caption);
    m_status->setText(kStatusDashes);
    m_status->setToolTip(QString());
    m_close->setText(QStringLiteral("Abbrechen"));
    m_to->setText(to);
    // Copy and blind copy come from the mail settings with every new mail, replacing whatever was
    // typed before.
    const MailSettings settings = m_configuration.mailSettings();
    m_cc->setText(settings.copyTo);
    m_bcc->setText(settings.blindCopyTo);
    m_subject->setText(subject);
    m_attachments.clear();
    refreshFiles();
    m_body->clear();
    // The lines are joined with newlines, and bodyLines splits at them again.
    m_body->setPlainText(body.join(u'\n'));
    // The prepared texts become the baseline, so closing an untouched mail asks nothing.
    m_untyped = texts();
}

QStringList MailWindow::texts() const
{
    // The same order serves the baseline and the current texts; only equality of the whole list is
    // ever tested.
    return {m_to->text(), m_cc->text(), m_bcc->text(), m_subject->text(), m_body->toPlainText()};
}

void MailWindow::setConfigurationVisible(bool visible)
{
    m_configure->setVisible(visible);
}

QStringList MailWindow::bodyLines() const
{
    QString text = m_body->toPlainText();
    if (text.isEmpty())
        return {};
    // One trailing newline is dropped, so a\nb\n gives the lines a and b and not a third empty
    // one; an empty body gives no lines at all.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString MailWindow::statusText() const
{
    return m_status->text();
}

QString MailWindow::logPath() const
{
    return m_logPath;
}

void MailWindow::showEvent(QShowEvent* event)
{
    // The log sits in the data directory and is looked up again at each showing.
    m_logPath = m_dataDirectory + QStringLiteral("logdatei.txt");
    QDialog::showEvent(event);
}

void MailWindow::closeEvent(QCloseEvent* event)
{
    // Closing while a mail is on its way ends the attempt; the window stays, with the status and the log
    // saying so.
    if (isSending()) {
        // The cancel emits finished at once, so sendFinished has already run when the close is
        // refused.
        m_sender.cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MailWindow::reject()
{
    if (isSending()) {
        m_sender.cancel();
        return;
    }
    // Escape, "Abbrechen" and the close box all come here; typed text would be lost without a word.
    if (texts() != m_untyped &&
        !m_prompts.ask(
            QStringLiteral("Die E-Mail wurde noch nicht versendet. Soll der eingegebene Text verworfen werden?"),
            UserPrompts::Default::No))
        return;
    QDialog::reject();
}

void MailWindow::refuseUnencodableBody()
{
    const QString text = m_body->toPlainText();
    const QString refused = Windows1252::unencodableCharacters(text);
    if (refused.isEmpty())
        return;
    // Every occurrence of each refused character goes, wherever it stands.
    QString kept = text;
    for (const QChar c : refused)
        kept.remove(c);
    QTextCursor cursor = m_body->textCursor();
    // The old cursor position is kept but clamped to the shorter text: with aXb, X refused and the
    // cursor at 3, it lands at 2, the end of ab.
    const int position = qMin(cursor.position(), int(kept.size()));
    // Without the blocker, setPlainText would emit textChanged and call this method again while it
    // is still running.
    const QSignalBlocker blocker(m_body);
    m_body->setPlainText(kept);
    cursor = m_body->textCursor();
    cursor.setPosition(position);
    m_body->setTextCursor(cursor);
    m_status->setText(TextFieldValidator::rejectionMessage());
}

void MailWindow::lockControls()
{
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
}

void MailWindow::unlockControls()
{
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
}

void MailWindow::setFieldsReadOnly(bool readOnly)
{
    for (QLineEdit* field : {m_to, m_cc, m_bcc, m_subject})
        field->setReadOnly(readOnly);
    m_body->setReadOnly(readOnly);
}

void MailWindow::refreshFiles()
{
    // The list is rebuilt from m_attachments, which alone records the attachments.
    m_files->clear();
    for (const QString& path : m_attachments)
        m_files->addItem(path);
}

// The buttons stay closed while a question is open, and reopen however it ends.
auto MailWindow::closedControls()
{
    lockControls();
    // The returned guard must be held in a named variable for the whole handler; a guard that is
    // thrown away would unlock at once.
    return qScopeGuard([this] { unlockControls(); });
}

void MailWindow::addAttachment()
{
    const auto closed = closedControls();
    const QString path = m_prompts.chooseOpenFile(QStringLiteral("Datei hinzufügen"), QString(),
                                                  {QStringLiteral("Alle Dateien (*)"), QString()});
    // An empty path means the choice was dropped; the same file may be added twice.
    if (!path.isEmpty()) {
        m_attachments.append(path);
        refreshFiles();
    }
}

void MailWindow::removeAttachment()
{
    const auto closed = closedControls();
    // Only a current item that is also selected is removed.
    if (const QListWidgetItem* item = m_files->currentItem(); item && item->isSelected()) {
        const QString selected = item->text();
        // The loop runs backwards, so removeAt does not skip the next entry; every copy of the
        // selected path goes.
        for (qsizetype i = m_attachments.size() - 1; i >= 0; --i) {
            if (m_attachments[i] == selected)
                m_attachments.removeAt(i);
        }
        refreshFiles();
    }
}

void MailWindow::openConfiguration()
{
    const auto closed = closedControls();
    m_dialogs.run(m_configuration);
}

void MailWindow::sendMail()
{
    // Locked without a guard: the buttons stay off after this method returns, until sendFinished
    // unlocks them.
    lockControls();
    m_status->setText(kStatusDashes);
    m_status->setToolTip(QString());
    const MailSettings settings = m_configuration.mailSettings();
    MailMessage message;
    // The address fields are parsed at the moment of sending, once per attempt.
    message.to = AddressList::parse(m_to->text());
    message.cc = AddressList::parse(m_cc->text());
    message.bcc = AddressList::parse(m_bcc->text());
    message.subject = m_subject->text();
    message.from = {settings.senderName, settings.senderAddress};
    message.replyTo = AddressList::parse(settings.replyTo);
    message.body = bodyLines();
    message.attachments = m_attachments;
    // The log tells what went out, so it takes the values now; the fields stay readable but closed until
    // the attempt ends, and nothing typed meanwhile can look as if it had been sent.
    m_sentTexts = texts();
    // The log shows the To field as typed rather than as parsed, and the body as it is sent.
    m_logged = {m_to->text(), message.subject, message.body};
    setFieldsReadOnly(true);
    m_notes.clear();
    // The one way out while the mail goes out: "Abbrechen" (or Escape) ends the attempt.
    m_closeCaption = m_close->text();
    m_close->setText(QStringLiteral("Abbrechen"));
    m_close->setToolTip(QStringLiteral("Den Versand abbrechen"));
    // lockControls turned it off with the rest; it alone comes back on.
    m_close->setEnabled(true);
    // Everything that sendFinished reads is set before the send starts.
    m_sender.send(message, settings);
}

void MailWindow::sendFinished(MailSender::Outcome outcome, const QString& error)
{
    setFieldsReadOnly(false);
    m_close->setText(m_closeCaption);
    m_close->setToolTip(QString());
    // An unusable port leaves no log line and no new status; the window simply opens again.
    if (outcome == MailSender::Outcome::InvalidPort) {
        unlockControls();
        emit sendEnded();
        return;
    }
    const bool sent = outcome == MailSender::Outcome::Sent;
    const MailLog::Result result = sent                                        ? MailLog::Result::Sent
                                   : outcome == MailSender::Outcome::Cancelled ? MailLog::Result::Cancelled
                                                                               : MailLog::Result::Failed;
    const QString logged = MailLog::resultText(result, m_logged.to, m_logged.subject, m_logged.body);
    if (sent) {
        // What went out becomes the baseline, so closing after a successful send asks nothing.
        m_untyped = m_sentTexts;
        m_status->setText(QStringLiteral("Status: Mail wurde versendet!"));
        // After a success the close button ends the window rather than cancelling.
        m_close->setText(QStringLiteral("Beenden"));
    } else if (result == MailLog::Result::Cancelled) {
        m_status->setText(QStringLiteral("Status: Versand abgebrochen!"));
    } else {
        m_status->setText(QStringLiteral("Status: Fehler beim Versenden der E-Mail!"));
        // The reason stays at hand without changing the status text.
        m_status->setToolTip(error);
    }
    // What the attempt had to leave out (a POP3 login without TLS) stands in the log before its result.
    const QDateTime now = m_clock.now();
    // All notes and the result share one time stamp, with the notes first.
    for (const QString& note : std::as_const(m_notes))
        MailLog::append(m_logPath, MailLog::line(now, note));
    if (!m_notes.isEmpty())
        m_status->setToolTip((error.isEmpty() ? QString() : error + u'\n') + m_notes.join(u'\n'));
    MailLog::append(m_logPath, MailLog::line(now, logged));
    unlockControls();
    // Emitted on every outcome that reaches this point, after the log has been written.
    emit sendEnded();
}
