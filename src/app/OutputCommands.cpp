/*
 * Runs the main window's file, print, spreadsheet and import commands. Each command works only
 * through the CommandContext. Most commands close the operation lock for their whole run. Progress
 * goes to the status line: setStatus at the start, finishCommand at the end, and setStatusDetail
 * for an error text. Fixed output files are resolved from the book's paths and settings and
 * written with TextFile::writeAtomically, then usually opened in the desktop's default program.
 * Imports read the chosen file's bytes, parse them, and insert all accepted records in one call to
 * insertRecordsAndSelect.
 */
#include "OutputCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "RecordEditorPanel.h"
#include "output/HtmlExport.h"
#include "output/MailCsv.h"
#include "output/RecordTextBlock.h"
#include "output/SpreadsheetExport.h"
#include "output/VCardReader.h"
#include "output/VCardWriter.h"
#include "platform/DesktopOpener.h"
#include "platform/Printer.h"
#include "platform/Spreadsheet.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QTreeView>

namespace {

// Gives the filter text and the default suffix shared by the vCard export and import dialogs, so
// both offer the same file types.
UserPrompts::FileFilter vcardFilter()
{
    return {QStringLiteral("vCard (*.vcf *.vcard);;Alle Dateien (*)"), QStringLiteral("vcf")};
}

} // namespace

// Parented to the context's window, so Qt deletes it with the window; the services are taken once,
// at construction.
OutputCommands::OutputCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

// Resolves a fixed output file from the book's path rules and its current settings, each time a
// command runs.
QString OutputCommands::file(DataFile which) const
{
    return m_context.book().paths().resolve(m_context.book().settings(), which);
}

// Wraps plain lines as a stream writer: each line, the last one included, is followed by a line
// break in the Windows-1252 output.
bool OutputCommands::writeFile(const QString& path, const QStringList& lines, const QString& failureStatus)
{
    return writeFile(
        path,
        [&lines](Windows1252Stream& stream) {
            for (const QString& line : lines) {
                stream.put(line);
                stream.endLine();
            }
        },
        failureStatus);
}

bool OutputCommands::writeFile(const QString& path, const std::function<void(Windows1252Stream&)>& write,
                               const QString& failureStatus)
{
    // Written whole or not at all: a failed export never leaves half a file behind.
    QString error;
    // Runs the caller's writer into the device, then finishes the stream; the finish result, with
    // its reason on failure, decides whether writeAtomically keeps the file.
    const auto written = [&](QIODevice& file, QString* reason) {
        Windows1252Stream stream(file);
        write(stream);
        return stream.finish(reason);
    };
    if (TextFile::writeAtomically(path, written, &error))
        return true;
    // On failure the status line gets failureStatus first and the error text as its detail; the
    // false return makes callers skip their success line and opening the file.
    m_context.finishCommand(failureStatus);
    m_context.setStatusDetail(error);
    return false;
}

// Hands the written file to the desktop's default program; a failure only shows a message, because
// the file is already written by then.
void OutputCommands::openFile(const QString& path, const QString& failureMessage)
{
    if (!m_services.opener.openPath(path)) {
        m_services.prompts.showError(failureMessage);
    }
}

void OutputCommands::saveRecordAsText()
{
    // Checked before the lock is taken, so a missing selection returns with the commands left as
    // they were.
    if (!m_context.requireSelection())
        return;
    const QString path = file(DataFile::RecordText);
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz wird nach ") + path + QStringLiteral(" gespeichert!"));
    // The editors, not the list: what is shown is exported, edits not yet stored included.
    const QStringList lines =
        RecordTextBlock::lines(m_context.shownRecord(), m_context.book().settings().columnCaptions());
    if (!writeFile(path, lines, QStringLiteral("Abbruch beim Export des Datensatzes!")))
        return;
    m_context.finishCommand(QStringLiteral("Datensatz erfolgreich nach ") + path + QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Textdatei!"));
}

void OutputCommands::saveListAsText()
{
    const QString path = file(DataFile::ListText);
    const OperationLock lock(m_context);
    // Asked while the lock is already closed. Yes writes every field and No writes only the
    // address fields; either way the dates go out as day, month, year.
    const bool everything = m_services.prompts.ask(
        QStringLiteral("Sollen alle Informationen exportiert werden (wenn \"Nein\" dann werden nur die Adressdaten "
                       "exportiert)?"));
    m_context.setStatus(QStringLiteral("Datensätze werden nach ") + path + QStringLiteral(" gespeichert!"));
    const auto list = [&](Windows1252Stream& stream) {
        RecordTextBlock::writeList(
            m_context.book().records().records(), m_context.book().settings().columnCaptions(),
            RecordTextBlock::Dates::DayMonthYear,
            everything ? RecordTextBlock::Content::Everything : RecordTextBlock::Content::AddressOnly, stream);
    };
    if (!writeFile(path, list, QStringLiteral("Abbruch beim Export der Datensätze!")))
        return;
    m_context.finishCommand(QStringLiteral("Datensätze erfolgreich nach ") + path + QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Textdatei!"));
}

void OutputCommands::print(const QStringList& lines, const QString& succeeded, const QString& failed)
{
    // Both printouts are one job under the same title; only their lines and texts differ.
    QString error;
    // On failure the printer's error text becomes the status detail under the failure line.
    if (!m_services.printer.print(lines, QStringLiteral("Adressbuch-Datensatz"), &error)) {
        m_context.finishCommand(failed);
        m_context.setStatusDetail(error);
        return;
    }
    m_context.finishCommand(succeeded);
}

void OutputCommands::printRecord()
{
    // Prints the record as the editors show it. printList instead prints the stored list, with
    // dates as stored and every field.
    if (!m_context.requireSelection())
        return;
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz wird ausgedruckt!"));
    print(RecordTextBlock::lines(m_context.shownRecord(), m_context.book().settings().columnCaptions()),
          QStringLiteral("Datensatz erfolgreich ausgedruckt!"),
          QStringLiteral("Abbruch beim Drucken des Datensatzes!"));
}

void OutputCommands::printList()
{
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensätze werden ausgedruckt!"));
    print(RecordTextBlock::listLines(m_context.book().records().records(), m_context.book().settings().columnCaptions(),
                                     RecordTextBlock::Dates::AsStored, RecordTextBlock::Content::Everything),
          QStringLiteral("Datensätze erfolgreich ausgedruckt!"),
          QStringLiteral("Abbruch beim Drucken der Datensätze!"));
}

void OutputCommands::exportWebPage()
{
    const QString path = file(DataFile::WebPage);
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensätze werden in Webdatei exportiert!"));
    // HtmlExport writes to the raw device, so this path bypasses writeFile's Windows-1252 stream;
    // a failure is handled the same way: failure line, error detail, return without opening.
    QString error;
    const QList<AddressRecord>& records = m_context.book().records().records();
    // Streamed: the page of a big list is far larger than the list itself.
    if (!TextFile::writeAtomically(
            path, [&](QIODevice& out, QString* reason) { return HtmlExport::write(records, out, reason); }, &error)) {
        m_context.finishCommand(QStringLiteral("Abbruch beim Export der Datensätze!"));
        m_context.setStatusDetail(error);
        return;
    }
    m_context.finishCommand(QStringLiteral("Datensätze erfolgreich in Webdatei exportiert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Webdatei!"));
}

QStringList OutputCommands::exportList(const QStringList& captions, const QList<QStringList>& rows,
                                       const QString& sheetName)
{
    // The progress callback puts each step on the status line and runs the event loop, so the
    // label repaints during a long transfer. SpreadsheetError is not caught here; each caller
    // handles it.
    return SpreadsheetExport::transfer(m_services.spreadsheet, captions, rows, sheetName, SpreadsheetExport::Show::Yes,
                                       [this](const QString& text) {
                                           m_context.setStatus(text);
                                           QApplication::processEvents();
                                       });
}

void OutputCommands::exportSpreadsheet()
{
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensätze werden nach Excel exportiert!"));
    // Builds one row per record holding all its fields, in list order, under the list's own
    // captions.
    QList<QStringList> rows;
    for (const AddressRecord& record : m_context.book().records().records())
        rows.append(record.fields());
    QStringList shortened;
    try {
        shortened = exportList(m_context.book().records().captions(), rows, QStringLiteral("Adressbuch"));
    } catch (const SpreadsheetError& error) {
        m_context.finishCommand(QStringLiteral("Abbruch beim Export der Datensätze!"));
        m_context.setStatusDetail(QString::fromStdString(error.what()));
        return;
    }
    // An empty result means no cell had to be shortened.
    if (shortened.isEmpty()) {
        m_context.finishCommand(QStringLiteral("Datensätze erfolgreich nach Excel exportiert!"));
        return;
    }
    // Written, but not whole: the line says how much is missing, the tip where.
    m_context.finishCommand(QStringLiteral("Datensätze nach Excel exportiert, aber ") +
                            SpreadsheetExport::shortenedNote(shortened.size()) + u'!');
    // Example: 20 shortened cells list the first 15 names and end with " ... und 5 weitere"; 15 or
    // fewer are listed without that tail.
    constexpr qsizetype kListed = 15;
    QString cells = QStringLiteral("Gekürzte Zellen: ") + shortened.mid(0, kListed).join(QStringLiteral(", "));
    if (shortened.size() > kListed)
        cells += QStringLiteral(" ... und %1 weitere").arg(shortened.size() - kListed);
    m_context.setStatusDetail(cells);
}

void OutputCommands::exportMailCsv()
{
    const QString path = file(DataFile::MailCsv);
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Mail-Datensätze werden nach ") + path + QStringLiteral(" gespeichert!"));
    // MailCsv hands each line to the callback, which writes it with a line break, so lines go to
    // the file one by one rather than being collected first.
    const auto lines = [&](Windows1252Stream& stream) {
        MailCsv::exportLines(m_context.book().records().records(), [&stream](QStringView line) {
            stream.put(line);
            stream.endLine();
        });
    };
    if (!writeFile(path, lines, QStringLiteral("Abbruch beim Export der Mail-Datensätze!")))
        return;
    m_context.finishCommand(QStringLiteral("Mail-Datensätze erfolgreich nach ") + path +
                            QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Mail-CSV-Datei!"));
}

std::optional<QByteArray> OutputCommands::readImportFile(const QString& path)
{
    // A missing file gets an information box and an unreadable one an error box; either way the
    // message is shown here, so callers only test the optional.
    if (!QFileInfo::exists(path)) {
        m_services.prompts.inform(QStringLiteral("Import-Datei existiert nicht."));
        return std::nullopt;
    }
    auto bytes = TextFile::readBytes(path);
    if (!bytes) {
        m_services.prompts.showError(QStringLiteral("Fehler beim Daten einlesen! Prüfen Sie die Import-Datei!"));
    }
    return bytes;
}

// Also called with an empty list. Refused entries are reported only after the accepted records are
// in the list and selected.
void OutputCommands::insertImported(const QList<AddressRecord>& records, const QStringList& refused,
                                    const QString& refusedWhat)
{
    // All at once: one record at a time would move a big list once per record.
    m_context.setStatus(QStringLiteral("Neuer Datensatz wird eingefügt!"));
    m_context.insertRecordsAndSelect(records);
    m_context.setStatus(QStringLiteral("Neuer Datensatz erfolgreich eingefügt!"));
    if (!refused.isEmpty()) {
        m_services.prompts.showError(
            refusedWhat +
            QStringLiteral(" wurden nicht importiert, weil die Datenbank-Datei sie nicht speichern kann:\n") +
            refused.join(u'\n'));
    }
}

void OutputCommands::importMailCsv()
{
    // The lock is taken before the question, so the buttons stay disabled while the box and file
    // dialog are open. The list gets the focus back whether the user declines, cancels or
    // finishes.
    const OperationLock lock(m_context);
    // The box gets its line breaks as they were always written, LF then CR.
    const QString question = QStringLiteral(
        "Mit dieser Importfunktion können Datensätze aus einer Mailprogramm-Export-CSV-Datei (z.B. aus Outlook) "
        "hinzugefügt werden.\n\rDie CSV-Datei muss in folgendem Format aufgebaut sein: Vorname;Nachname;E-Mail-Adresse"
        "\n\rDie erste Zeile der Datei wird dabei als Überschrift interpretiert und wird somit nicht als Datensatz "
        "eingelesen.\n\r\n\rWeitere, individuell einstellbare Import-Möglichkeiten (andere Spalten, andere "
        "Trennzeichen) beschreibt die FAQ auf der Kontura-Webseite.\n\r\n\rWollen Sie mit dem Import aus einer "
        "Mailprogramm-Export-CSV-Datei fortfahren?");
    if (m_services.prompts.ask(question)) {
        const QString path = m_services.prompts.chooseOpenFile(
            QStringLiteral("Import <-- CSV (Mail)"), QString(),
            {QStringLiteral("CSV (Trennzeichen-getrennt) (*.csv);;Alle Dateien (*)"), QStringLiteral("csv")});
        if (!path.isEmpty()) {
            m_context.setStatus(QStringLiteral("Import wird gestartet."));
            // If the file could not be read, its message has already been shown, and the
            // completion notice below still follows.
            if (const auto bytes = readImportFile(path)) {
                const MailCsv::Import import = MailCsv::read(*bytes, m_context.book().settings().separator);
                insertImported(import.records, import.refused, QStringLiteral("Diese Zeilen"));
            }
            m_context.setStatus(QStringLiteral("Import wurde durchgeführt."));
            m_services.prompts.inform(QStringLiteral("Der Import ist abgeschlossen."));
        }
    }
    m_context.focusList();
}

// Cancelling the save dialog only gives the list back its focus; the lock reopens when this
// function returns.
void OutputCommands::exportVCards(const QList<AddressRecord>& records, const QString& suggestedName, bool oneRecord)
{
    const OperationLock lock(m_context);
    const QString path = m_services.prompts.chooseSaveFile(
        QStringLiteral("Export --> vCard"), m_context.book().paths().dataDirectory + suggestedName, vcardFilter());
    if (path.isEmpty()) {
        m_context.focusList();
        return;
    }
    // oneRecord picks the singular or plural wording for the start, failure and success texts.
    m_context.setStatus((oneRecord ? QStringLiteral("Datensatz wird als vCard nach ")
                                   : QStringLiteral("Datensätze werden als vCard nach ")) +
                        path + QStringLiteral(" exportiert!"));
    QString error;
    // vCard 4.0, which current address books read; the command line also writes 3.0 for older ones.
    if (!TextFile::writeAtomically(
            path,
            [&](QIODevice& out, QString* reason) {
                return VCardWriter::write(records, VCardWriter::Version::V4_0, out, reason);
            },
            &error)) {
        m_context.finishCommand(oneRecord ? QStringLiteral("Abbruch beim Export des Datensatzes!")
                                          : QStringLiteral("Abbruch beim Export der Datensätze!"));
        m_context.setStatusDetail(error);
        return;
    }
    // Not opened afterwards: the program for .vcf files is an address book that would import it at once.
    m_context.finishCommand(
        (oneRecord ? QStringLiteral("Datensatz erfolgreich nach ") : QStringLiteral("Datensätze erfolgreich nach ")) +
        path + QStringLiteral(" exportiert!"));
}

void OutputCommands::exportRecordVCard()
{
    // The selection check runs before exportVCards takes the lock, so a missing selection never
    // closes it.
    if (!m_context.requireSelection())
        return;
    // The editors, not the list, as for the text export.
    const AddressRecord record = m_context.shownRecord();
    exportVCards({record}, VCardWriter::suggestedFileName(record), true);
}

void OutputCommands::exportVCards()
{
    // Exports the whole stored list under a fixed suggested file name.
    exportVCards(m_context.book().records().records(), QStringLiteral("Adressen.vcf"), false);
}

void OutputCommands::importVCards()
{
    // Builds one summary to show under the completion notice. When the file cannot be read, the
    // summary stays empty and only the notice is shown.
    const OperationLock lock(m_context);
    const QString path = m_services.prompts.chooseOpenFile(QStringLiteral("Import <-- vCard"),
                                                           m_context.book().paths().dataDirectory, vcardFilter());
    if (!path.isEmpty()) {
        m_context.setStatus(QStringLiteral("Import wird gestartet."));
        QString summary;
        if (const auto bytes = readImportFile(path)) {
            const VCardReader::Import import = VCardReader::read(*bytes, m_context.book().settings().separator);
            insertImported(import.records, import.refused, QStringLiteral("Diese Karten"));
            // Example: 1 record gives the singular sentence; 0 or 3 records give the plural one
            // with the count.
            summary = import.records.size() == 1
                          ? QStringLiteral("\n\nEs wurde 1 Datensatz hinzugefügt.")
                          : QStringLiteral("\n\nEs wurden %1 Datensätze hinzugefügt.").arg(import.records.size());
            // cards counts the vCards found in the file, so an empty or unrelated file is named as
            // such.
            if (import.cards == 0)
                summary += QStringLiteral("\nDie Datei enthält keine vCard.");
            // Fields under the captions the user gave them; a long import lists its first records only.
            constexpr qsizetype kListed = 15;
            // Field numbers start at 1 and captions at 0, hence the "- 1"; value() gives an empty
            // caption for a number out of range.
            const QStringList captions = m_context.book().settings().columnCaptions();
            if (!import.noted.isEmpty()) {
                summary += QStringLiteral("\n\nIn das Feld \"%1\" übernommen, weil es dafür kein eigenes Feld gibt:")
                               .arg(captions.value(Field::Sonstiges - 1));
                // Each noted entry is a record name and the labels that went into that field; only
                // the first 15 are listed.
                for (qsizetype i = 0; i < std::min(import.noted.size(), kListed); ++i) {
                    summary += u'\n' + import.noted[i].name + QStringLiteral(": ") +
                               import.noted[i].labels.join(QStringLiteral(", "));
                }
                if (import.noted.size() > kListed)
                    summary += QStringLiteral("\n... und %1 weitere").arg(import.noted.size() - kListed);
            }
            if (!import.unended.isEmpty()) {
                summary += QStringLiteral("\n\nDiese Karten enden ohne END:VCARD und wurden übernommen, soweit "
                                          "sie reichen:");
                for (qsizetype i = 0; i < std::min(import.unended.size(), kListed); ++i)
                    summary += u'\n' + import.unended[i];
                if (import.unended.size() > kListed)
                    summary += QStringLiteral("\n... und %1 weitere").arg(import.unended.size() - kListed);
            }
            if (!import.requoted.isEmpty()) {
                summary += QStringLiteral("\n\nAnführungszeichen (\") durch Apostrophe (') ersetzt, weil die "
                                          "Datenbank-Datei sie dort nicht speichern kann:");
                // Each requoted entry names its record and, by caption, the fields where quotes
                // were replaced.
                for (qsizetype i = 0; i < std::min(import.requoted.size(), kListed); ++i) {
                    QStringList fields;
                    for (const int field : import.requoted[i].fields)
                        fields.append(captions.value(field - 1));
                    summary +=
                        u'\n' + import.requoted[i].name + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
                }
                if (import.requoted.size() > kListed)
                    summary += QStringLiteral("\n... und %1 weitere").arg(import.requoted.size() - kListed);
            }
        }
        // Set whether or not the file could be read.
        m_context.setStatus(QStringLiteral("Import wurde durchgeführt."));
        m_services.prompts.inform(QStringLiteral("Der Import ist abgeschlossen.") + summary);
    }
    m_context.focusList();
}
