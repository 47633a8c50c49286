/*
 * Runs a CardDAV sync on a worker thread while the GUI thread spins a local event loop behind a
 * window-modal progress box, then commits the result to the book and reports it according to the
 * mode. The worker gets copies of the settings, records and separator. It reports progress by
 * queuing calls onto the box and reads a shared atomic flag that the box's cancel paths set.
 * testConnection runs address book discovery the same way but returns at once, handing its
 * sentence to a callback through a guard object.
 */
#include "SyncCommands.h"

#include "AddressBook.h"
#include "AddressBookSync.h"
#include "OperationLock.h"
#include "config/Settings.h"
#include "platform/UserPrompts.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

SyncCommands::SyncCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

void SyncCommands::syncWithServer()
{
    sync(Mode::ByHand);
}

void SyncCommands::syncAutomatically()
{
    const CardDavSettings& settings = m_context.book().settings().cardDav;
    if (settings.automatic && settings.configured())
        sync(Mode::Automatic);
}

void SyncCommands::sync(Mode mode)
{
    AddressBook& book = m_context.book();
    // m_running refuses a second sync started while the local event loop below is still
    // dispatching events.
    if (m_running || !book.isLoaded())
        return;
    const CardDavSettings settings = book.settings().cardDav;
    QString error;
    // Settings without a usable server address stop here, before any thread or box exists; the
    // reason is both shown and put in the status line.
    const auto url = AddressBookSync::serverUrl(settings, &error);
    if (!url) {
        m_services.prompts.inform(error);
        m_context.setStatus(error);
        return;
    }
    const auto state = SyncState::load(AddressBookSync::statePath(book), &error);
    if (!state) {
        m_services.prompts.showError(error);
        return;
    }
    const OperationLock lock(m_context);
    m_running = true;
    m_context.setStatus(QStringLiteral("Abgleich mit dem CardDAV-Server läuft …"));

    // A range of 0..0 makes the box a busy indicator until the first progress report sets a
    // maximum. A minimum duration of 0 shows it at once, and with auto close and auto reset off,
    // reaching the maximum neither hides nor rewinds it.
    QProgressDialog progress(QStringLiteral("Verbindung zum CardDAV-Server …"), QStringLiteral("Abbrechen"), 0, 0,
                             &m_context.window());
    progress.setObjectName(QStringLiteral("FormCardDAVAbgleich"));
    progress.setWindowTitle(QStringLiteral("Abgleich mit dem CardDAV-Server"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    // What the thread and the window share; the thread's client reads the flag before every step.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    CardDavSync::Result result;
    // Copied before the thread starts, so the worker never reads the book's model while the GUI
    // thread keeps running.
    const QList<AddressRecord> records = book.records().records();
    const QChar separator = book.settings().separator;
    QPointer<QProgressDialog> box(&progress);
    // result is captured by reference and written on the worker thread; it is read only after
    // wait() below.
    std::unique_ptr<QThread> worker(QThread::create([&, cancelled] {
        DavClient::Options options = AddressBookSync::clientOptions(settings);
        options.cancelled = cancelled;
        DavClient client(options);
        CardDavSync sync(client, *url, separator);
        result =
            sync.run(records, *state, QDateTime::currentDateTime(), [box](const QString& step, int done, int total) {
                // Queued into the box's thread because widgets must not be touched from the
                // worker; the QPointer check drops a report that arrives after the box is gone.
                QMetaObject::invokeMethod(box, [box, step, done, total] {
                    if (!box)
                        return;
                    box->setLabelText(step + QStringLiteral(" …"));
                    box->setMaximum(total);
                    box->setValue(done);
                });
            });
    }));
    // The button and the close box say "canceled", Escape only "rejected".
    const auto cancel = [cancelled, &progress] {
        *cancelled = true;
        progress.setLabelText(QStringLiteral("Wird abgebrochen …"));
    };
    connect(&progress, &QProgressDialog::canceled, this, cancel);
    connect(&progress, &QDialog::rejected, this, cancel);
    QEventLoop loop;
    // The loop ends when the thread finishes, whether the run completed, failed or stopped on the
    // cancel flag.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.show();
    loop.exec();
    // Waits until the thread is fully done before result is read and the unique_ptr destroys the
    // QThread.
    worker->wait();
    progress.hide();
    m_running = false;

    const QString summary = result.summary();
    // Every outcome, a failed or cancelled run included, goes through commit first. A commit
    // failure is reported together with the summary and returns before the outcome is looked at.
    if (!AddressBookSync::commit(book, result, &error)) {
        m_services.prompts.showError(summary + QStringLiteral("\n\nDas Ergebnis konnte nicht gespeichert werden: ") +
                                     error);
        m_context.finishCommand(QStringLiteral("Abgleich mit dem CardDAV-Server fehlgeschlagen!"));
        return;
    }
    // A sync that changed records starts over on the first row, if there is one.
    if (result.recordsChanged && book.records().rowCount() > 0)
        m_context.selectRow(0);
    using Outcome = CardDavSync::Result::Outcome;
    switch (result.outcome) {
    case Outcome::Failed:
        // At start and at the end a laptop is often offline: the status line says so without a box to click
        // away each time, and the next sync catches up.
        if (mode == Mode::ByHand)
            m_services.prompts.showError(summary);
        m_context.finishCommand(QStringLiteral("Abgleich mit dem CardDAV-Server fehlgeschlagen!"));
        m_context.setStatusDetail(summary);
        return;
    case Outcome::Cancelled:
        m_context.finishCommand(QStringLiteral("Abgleich mit dem CardDAV-Server abgebrochen!"));
        return;
    case Outcome::ConflictsKept:
        m_services.prompts.inform(summary);
        break;
    case Outcome::Synced:
        // An automatic success stays silent unless the result carries notes.
        if (mode == Mode::ByHand || !result.notes.isEmpty()) {
            const QString warning = AddressBookSync::transportWarning(*url);
            m_services.prompts.inform(warning.isEmpty() ? summary : summary + QStringLiteral("\n\n") + warning);
        }
        break;
    }
    m_context.finishCommand(QStringLiteral("Abgleich mit dem CardDAV-Server erfolgreich!"));
    m_context.setStatusDetail(summary);
}

void SyncCommands::testConnection(const CardDavSettings& settings, std::function<void(const QString&)> done,
                                  QObject* guard)
{
    QString error;
    const auto url = AddressBookSync::serverUrl(settings, &error);
    if (!url) {
        done(error);
        return;
    }
    auto text = std::make_shared<QString>();
    // The lambda holds its own copies of settings and url because the caller returns before the
    // thread runs; text is shared with the finished handler below.
    QThread* worker = QThread::create([settings, url = *url, text] {
        DavClient client(AddressBookSync::clientOptions(settings));
        const CardDavSync::Discovery found = CardDavSync::discover(client, url);
        if (found.books.isEmpty()) {
            *text = QStringLiteral("Keine Verbindung: ") + found.error;
            return;
        }
        QStringList names;
        for (const CardDavSync::AddressBookInfo& book : found.books)
            names << QStringLiteral("\"%1\" (%2)").arg(book.name, book.url.toDisplayString());
        *text = QStringLiteral("Verbindung in Ordnung. Gefundene Adressbücher: ") + names.join(QStringLiteral(", ")) +
                (found.books.size() > 1 ? QStringLiteral(". Abgeglichen wird das erste; für ein anderes tragen Sie "
                                                         "seine Adresse ein.")
                                        : QStringLiteral("."));
        if (const QString warning = AddressBookSync::transportWarning(url); !warning.isEmpty())
            *text += u'\n' + warning;
    });
    // Through the guard: a dialog closed meanwhile gets no answer.
    connect(worker, &QThread::finished, guard, [done, text] { done(*text); });
    // The thread object deletes itself after finishing, since nothing else holds it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
