#pragma once

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class IniDocument;

// Every value of config.ini that the rest of the program asks for, read once at start.
struct MailSettings
{
    QString senderName;
    QString senderAddress;
    QString replyTo;
    QString smtpServer;
    QString smtpPort;
    QString accountName;
    QString password; // in the clear; stored scrambled
    QString copyTo;
    QString blindCopyTo;
    QString subject;
    QStringList templates; // five mail bodies, "|" for a line break
    bool useExternalMailProgram = true;
};

// The CardDAV address book the records are synchronised with.
struct CardDavSettings
{
    QString serverUrl; // the address book collection, or the server's root (the client discovers the book)
    QString user;
    QString password;       // in the clear; stored scrambled like the mail password
    bool automatic = false; // sync at start and before closing
    bool configured() const { return !serverUrl.trimmed().isEmpty(); }
    bool operator==(const CardDavSettings&) const = default;
};

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The files of [Dateien], in the order of their keys Datei1 .. Datei9.
enum class DataFile
{
    Database,
    Backup1,
    Backup2,
    Backup3,
    RecordText,
    ListText,
    WebPage,
    BirthdayList,
    MailCsv,
};

struct Settings
{
    QStringList files; // Datei1 .. Datei9 as written in the file; see file()
    // The configured name of one file, as written (relative names lie in the data folder).
    QString file(DataFile which) const { return files.value(int(which)); }

    QString groupBoxCaptions;
    QString labels1;
    QString labels2;
    QString header1;
    QString header2;

    QSet<QString> hiddenFeatures; // lower-cased keys of Funktionsaktivierung set to "0"
    bool askSaveOnExit = true;

    QChar separator = u'|';

    bool autostartCheck = false;
    QString daysBeforeText;
    QString daysAfterText;
    int daysBefore = 10;
    int daysAfter = 4;

    MailSettings mail;
    CardDavSettings cardDav;

    bool searchAsYouType = false;
    QList<int> hiddenSearchColumns; // 1..30
    bool debug = false;
    QString urlPhoneBook;
    QString urlReversePhoneBook;
    QString urlMap;
    QString urlWeather;
    Rgb colourLeft{255, 255, 0};
    Rgb colourRight{255, 128, 0};

    QString columnWidthsText;               // as read, to tell at close whether it changed
    QList<std::optional<int>> columnWidths; // 30 entries; nullopt leaves a column as it is

    bool featureEnabled(const QString& key) const { return !hiddenFeatures.contains(key.toLower()); }
    // The 30 column captions from Header1 and Header2.
    QStringList columnCaptions() const;
    // The 30 editor labels from BeschreibungOben1 and BeschreibungOben2.
    QStringList fieldLabels() const;

    static Settings read(const IniDocument& ini);

    // The parts that the configuration dialog's Cancel reads again.
    void readFiles(const IniDocument& ini);
    void readSeparator(const IniDocument& ini);
    void readBirthdayCheck(const IniDocument& ini);
    enum class MailProgramRule
    {
        AnyButZero,
        OnlyOne
    };
    void readMail(const IniDocument& ini, MailProgramRule rule);
    void readCardDav(const IniDocument& ini);
};

// A whole decimal number (optionally signed), or nullopt.
std::optional<int> parseWholeNumber(QStringView text);
