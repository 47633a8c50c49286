#include "OutputCommands.h"

#include "RecordEditorPanel.h"
#include "output/HtmlExport.h"
#include "output/MailCsv.h"
#include "output/RecordTextBlock.h"
#include "output/SpreadsheetExport.h"
#include "platform/DesktopOpener.h"
#include "platform/Printer.h"
#include "platform/Spreadsheet.h"
#include "platform/TextFile.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QTreeView>

OutputCommands::OutputCommands(TForm1& window, TForm1::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
}

QString OutputCommands::file(int number) const
{
    return m_window.paths().resolve(m_window.settings().files.value(number - 1));
}

bool OutputCommands::writeFile(const QString& path, const QStringList& lines, const QString& failureStatus)
{
    // Written whole or not at all: a failed export never leaves half a file behind.
    QString error;
    if (TextFile::writeLines(path, lines, &error))
        return true;
    m_window.finishCommand(failureStatus);
    m_window.statusLabelToolTip(error);
    return false;
}

void OutputCommands::openFile(const QString& path, const QString& failureMessage)
{
    if (!m_services.opener.openPath(path)) {
        QApplication::processEvents();
        m_services.prompts.showError(failureMessage);
    }
}

void OutputCommands::ButtonDatensatzSpeichernClick()
{
    if (!m_window.requireSelection())
        return;
    const QString path = file(5);
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Datensatz wird nach ") + path + QStringLiteral(" gespeichert!"));
    // The editors, not the list: what is shown is exported, edits not yet stored included.
    const QStringList lines =
        RecordTextBlock::lines(m_window.editorPanel().record(), m_window.settings().columnCaptions());
    if (!writeFile(path, lines, QStringLiteral("Abbruch beim Export des Datensatzes!")))
        return;
    m_window.finishCommand(QStringLiteral("Datensatz erfolgreich nach ") + path + QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Textdatei!"));
}

void OutputCommands::ButtonListeSpeichernClick()
{
    const QString path = file(6);
    m_window.ButtonSetButtonsZu();
    const bool everything = m_services.prompts.ask(
        QStringLiteral("Sollen alle Informationen exportiert werden (wenn \"Nein\" dann werden nur die Adressdaten "
                       "exportiert)?"));
    m_window.setStatus(QStringLiteral("Datensätze werden nach ") + path + QStringLiteral(" gespeichert!"));
    const QStringList lines = RecordTextBlock::listLines(
        m_window.recordList().records(), m_window.settings().columnCaptions(), RecordTextBlock::Dates::DayMonthYear,
        everything ? RecordTextBlock::Content::Everything : RecordTextBlock::Content::AddressOnly);
    if (!writeFile(path, lines, QStringLiteral("Abbruch beim Export der Datensätze!")))
        return;
    m_window.finishCommand(QStringLiteral("Datensätze erfolgreich nach ") + path + QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Textdatei!"));
}

void OutputCommands::print(const QStringList& lines, const QString& succeeded, const QString& failed)
{
    // Both printouts are one job under the same title; only their lines and texts differ.
    QString error;
    if (!m_services.printer.print(lines, QStringLiteral("Adressbuch-Datensatz"), &error)) {
        m_window.finishCommand(failed);
        m_window.statusLabelToolTip(error);
        return;
    }
    m_window.finishCommand(succeeded);
}

void OutputCommands::ButtonDatensatzAusdruckenClick()
{
    if (!m_window.requireSelection())
        return;
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Datensatz wird ausgedruckt!"));
    print(RecordTextBlock::lines(m_window.editorPanel().record(), m_window.settings().columnCaptions()),
          QStringLiteral("Datensatz erfolgreich ausgedruckt!"),
          QStringLiteral("Abbruch beim Drucken des Datensatzes!"));
}

void OutputCommands::ButtonListeAusdruckenClick()
{
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Datensätze werden ausgedruckt!"));
    print(RecordTextBlock::listLines(m_window.recordList().records(), m_window.settings().columnCaptions(),
                                     RecordTextBlock::Dates::AsStored, RecordTextBlock::Content::Everything),
          QStringLiteral("Datensätze erfolgreich ausgedruckt!"),
          QStringLiteral("Abbruch beim Drucken der Datensätze!"));
}

void OutputCommands::ButtonWebdateiErstellenClick()
{
    const QString path = file(7);
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Datensätze werden in Webdatei exportiert!"));
    QString error;
    const QList<AddressRecord>& records = m_window.recordList().records();
    // Streamed: the page of a big list is far larger than the list itself.
    if (!TextFile::writeAtomically(
            path, [&](QIODevice& out, QString* reason) { return HtmlExport::write(records, out, reason); }, &error)) {
        m_window.finishCommand(QStringLiteral("Abbruch beim Export der Datensätze!"));
        m_window.statusLabelToolTip(error);
        return;
    }
    m_window.finishCommand(QStringLiteral("Datensätze erfolgreich in Webdatei exportiert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Webdatei!"));
}

void OutputCommands::exportList(const QStringList& captions, const QList<QStringList>& rows, const QString& sheetName)
{
    SpreadsheetExport::transfer(m_services.spreadsheet, captions, rows, sheetName, [this](const QString& text) {
        m_window.setStatus(text);
        QApplication::processEvents();
    });
}

void OutputCommands::ButtonExcelExportClick()
{
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Datensätze werden nach Excel exportiert!"));
    QList<QStringList> rows;
    for (const AddressRecord& record : m_window.recordList().records())
        rows.append(record.fields());
    try {
        exportList(m_window.recordList().captions(), rows, QStringLiteral("Adressbuch"));
    } catch (const SpreadsheetError& error) {
        m_window.finishCommand(QStringLiteral("Abbruch beim Export der Datensätze!"));
        m_window.statusLabelToolTip(QString::fromStdString(error.what()));
        return;
    }
    m_window.finishCommand(QStringLiteral("Datensätze erfolgreich nach Excel exportiert!"));
}

void OutputCommands::ButtonExportCSVClick()
{
    const QString path = file(9);
    m_window.ButtonSetButtonsZu();
    m_window.setStatus(QStringLiteral("Mail-Datensätze werden nach ") + path + QStringLiteral(" gespeichert!"));
    if (!writeFile(path, MailCsv::exportLines(m_window.recordList().records()),
                   QStringLiteral("Abbruch beim Export der Mail-Datensätze!")))
        return;
    m_window.finishCommand(QStringLiteral("Mail-Datensätze erfolgreich nach ") + path +
                           QStringLiteral(" gespeichert!"));
    openFile(path, QStringLiteral("Fehler beim Anzeigen der Mail-CSV-Datei!"));
}

void OutputCommands::ButtonImportCSVClick()
{
    m_window.ButtonSetButtonsZu();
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
            m_window.setStatus(QStringLiteral("Import wird gestartet."));
            if (!QFileInfo::exists(path)) {
                QApplication::processEvents();
                m_services.prompts.inform(QStringLiteral("Import-Datei existiert nicht."));
            } else if (const auto bytes = TextFile::readBytes(path); !bytes) {
                QApplication::processEvents();
                m_services.prompts.showError(
                    QStringLiteral("Fehler beim Daten einlesen! Prüfen Sie die Import-Datei!"));
            } else {
                const MailCsv::Import import = MailCsv::read(*bytes);
                // All at once: one record at a time would move a big list once per record.
                m_window.setStatus(QStringLiteral("Neuer Datensatz wird eingefügt!"));
                m_window.insertRecordsAndSelect(import.records);
                m_window.setStatus(QStringLiteral("Neuer Datensatz erfolgreich eingefügt!"));
                if (!import.refused.isEmpty()) {
                    QApplication::processEvents();
                    m_services.prompts.showError(
                        QStringLiteral("Diese Zeilen wurden nicht importiert, weil die Datenbank-Datei ihre Zeichen "
                                       "nicht speichern kann:\n") +
                        import.refused.join(u'\n'));
                }
            }
            m_window.setStatus(QStringLiteral("Import wurde durchgeführt."));
            QApplication::processEvents();
            m_services.prompts.inform(QStringLiteral("Der Import ist abgeschlossen."));
        }
    }
    m_window.listView().setFocus();
    m_window.ButtonSetButtonsAuf();
}
