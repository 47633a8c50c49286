#pragma once

#include "app/AppPaths.h"
#include "config/Settings.h"
#include "records/AddressRecord.h"
#include "records/DatabaseFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QTextStream>

#include <optional>

// What the commands for terminals share: the options --date and --data-dir, and the settings and
// records read (never created or changed) from the data folder.
class TerminalData
{
public:
    // Parses arguments (the command's name removed) after adding --date, --data-dir and --help to
    // parser. Returns the exit status when the command must end here (help shown: 0, error: 2).
    static std::optional<int> parse(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                                    QTextStream& out, QTextStream& err, qsizetype positionals = 0);

    // What a database that does not exist yet (a fresh install, before the first save) means.
    enum class MissingDatabase
    {
        Error,
        Empty
    };

    // In which order the records come: as the window shows them (sorted by name), or as the file holds
    // them, for a command that orders only the few results it reports (see BirthdayCheck::run).
    enum class Order
    {
        ByName,
        AsInFile
    };

    // Reads config.ini (the defaults when there is none) and the database. nullopt after a message on err.
    static std::optional<TerminalData> load(const QCommandLineParser& parser, const QString& programDirectory,
                                            QTextStream& err, MissingDatabase missing = MissingDatabase::Error,
                                            Order order = Order::ByName);
    // The same without the records, for the imports (they read the database through its store) and for
    // commands that choose what to read by the settings.
    static std::optional<TerminalData> loadSettings(const QCommandLineParser& parser, const QString& programDirectory,
                                                    QTextStream& err);
    // Then the records; a command may ask for the rows and fields it reads alone. False after a message
    // on err.
    bool readRecords(QTextStream& err, MissingDatabase missing, Order order,
                     const DatabaseFile::Selection& selection = {});

    // The day given by --date, or today. nullopt after a message on err.
    static std::optional<QDate> today(const QCommandLineParser& parser, QTextStream& err);

    AppPaths paths;
    Settings settings;
    QList<AddressRecord> records;
};
