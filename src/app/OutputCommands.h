#pragma once

#include "CommandContext.h"
#include "config/Settings.h"
#include "platform/Windows1252Stream.h"

#include <QObject>

#include <optional>

// The main window's outputs: text export of a record or the list, printing, the web page, the
// spreadsheet, and the mail CSV file and vCards both ways.
class OutputCommands final : public QObject
{
    Q_OBJECT

public:
    explicit OutputCommands(CommandContext& context);

    void saveRecordAsText();
    void saveListAsText();
    void printRecord();
    void printList();
    void exportWebPage();
    void exportSpreadsheet();
    void exportMailCsv();
    void importMailCsv();
    void exportRecordVCard();
    void exportVCards();
    void importVCards();

    // The spreadsheet transfer both the main window and the search dialog use; returns the cells the
    // workbook holds shortened, throws SpreadsheetError.
    QStringList exportList(const QStringList& captions, const QList<QStringList>& rows, const QString& sheetName);

private:
    // Writes lines to path; on failure shows failureStatus and opens the lock again.
    bool writeFile(const QString& path, const QStringList& lines, const QString& failureStatus);
    bool writeFile(const QString& path, const std::function<void(Windows1252Stream&)>& write,
                   const QString& failureStatus);
    void openFile(const QString& path, const QString& failureMessage);
    void print(const QStringList& lines, const QString& succeeded, const QString& failed);
    QString file(DataFile which) const;
    // Asks where, then writes records as vCards; the texts name a record or the list.
    void exportVCards(const QList<AddressRecord>& records, const QString& suggestedName, bool oneRecord);
    // The import file's bytes; nullopt after saying why it cannot be read.
    std::optional<QByteArray> readImportFile(const QString& path);
    // Puts imported records at their sorted places, selects them, and names what was refused
    // (refusedWhat: "Diese Zeilen", "Diese Karten").
    void insertImported(const QList<AddressRecord>& records, const QStringList& refused, const QString& refusedWhat);

    CommandContext& m_context;
    AppServices m_services;
};
