/*
 * Builds a Settings from an IniDocument section by section. Empty or missing values mostly fall
 * back to DefaultConfig or to fixed numbers. The read helpers also run on their own against a
 * document. read calls readMail with the AnyButZero rule.
 */
#include "Settings.h"

#include "ConfigKeys.h"
#include "DefaultConfig.h"
#include "IniDocument.h"
#include "PasswordScrambler.h"
#include "records/AddressRecord.h"
#include "records/CaptionList.h"

namespace {

using namespace ConfigKeys;

// A caption list that is missing or empty takes its default; one with content is used unchanged.
QString captionList(const IniDocument& ini, const QString& key)
{
    const QString value = ini.value(Header, key, QString());
    return value.isEmpty() ? DefaultConfig::defaultValue(Header, key) : value;
}

std::optional<Rgb> namedColour(const QString& value)
{
    static const QList<std::pair<QString, Rgb>> names = {
        {QStringLiteral("rot"), {255, 0, 0}},        {QStringLiteral("gruen"), {0, 255, 0}},
        {QStringLiteral("gelb"), {255, 255, 0}},     {QStringLiteral("blau"), {0, 0, 255}},
        {QStringLiteral("silber"), {192, 192, 192}}, {QStringLiteral("orange"), {255, 128, 0}},
    };
    // The match ignores case, so "Rot" and "ROT" both give red; an unknown name returns nullopt,
    // and read then keeps the default colour.
    const QString lowered = value.toLower();
    for (const auto& [name, rgb] : names) {
        if (name == lowered)
            return rgb;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> parseWholeNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, plus one leading sign that is not the whole text. "-12" passes,
    // while "+", " 5" and "1.0" give nullopt.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool sign = i == 0 && (c == u'-' || c == u'+') && text.size() > 1;
        if (!sign && !(c >= u'0' && c <= u'9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // Digits that overflow int fail toInt, so "99999999999" gives nullopt as well.
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList Settings::columnCaptions() const
{
    // Header1 supplies the first 16 columns and Header2 the remaining 14.
    return CaptionList::items(header1, 16) + CaptionList::items(header2, 14);
}

QStringList Settings::fieldLabels() const
{
    return CaptionList::items(labels1, 16) + CaptionList::items(labels2, 14);
}

void Settings::readFiles(const IniDocument& ini)
{
    // Datei1 lands at index 0, so each DataFile value is its index in files; a missing key adds an
    // empty string, which keeps the count at nine.
    files.clear();
    for (int n = 1; n <= 9; ++n)
        files.append(ini.value(Dateien, datei(n), QString()));
    // An empty Datei9 takes the default name: the mail CSV export needs one.
    if (const auto csv = qsizetype(DataFile::MailCsv); files[csv].isEmpty())
        files[csv] = DefaultConfig::defaultValue(Dateien, datei(9));
}

void Settings::readSeparator(const IniDocument& ini)
{
    const QString value = ini.value(Trennzeichen, Trennzeichen1, QString());
    // Only the first character counts: "ab" gives 'a'.
    separator = value.isEmpty() ? QChar(u'|') : value[0];
}

void Settings::readBirthdayCheck(const IniDocument& ini)
{
    // Only exactly "1" enables the check. The raw texts are kept as written, while the numbers
    // fall back to 10 and 4 for anything that is not a whole number; negative numbers are
    // accepted.
    autostartCheck = ini.value(GeburtstagsCheck, u"Autostartcheck", QString()) == u"1";
    daysBeforeText = ini.value(GeburtstagsCheck, u"GrenzeTageDavor", QString());
    daysAfterText = ini.value(GeburtstagsCheck, u"GrenzeTageDanach", QString());
    daysBefore = parseWholeNumber(daysBeforeText).value_or(10);
    daysAfter = parseWholeNumber(daysAfterText).value_or(4);
}

void Settings::readMail(const IniDocument& ini, MailProgramRule rule)
{
    QStringList values;
    for (const QString& key : mailKeys())
        values.append(ini.value(MailKonfiguration, key, QString()));
    // values follows the order of mailKeys(), and index 15 is read, so mailKeys() must yield at
    // least 16 keys; entries 10 to 14 become the five templates.
    mail.senderName = values[0];
    mail.senderAddress = values[1];
    mail.replyTo = values[2];
    mail.smtpServer = values[3];
    mail.smtpPort = values[4];
    mail.accountName = values[5];
    mail.password = PasswordScrambler::unscrambleText(values[6]);
    mail.copyTo = values[7];
    mail.blindCopyTo = values[8];
    mail.subject = values[9];
    mail.templates = values.mid(10, 5);
    // A missing value reads as "": AnyButZero then turns the external program on, and OnlyOne
    // leaves it off.
    mail.useExternalMailProgram = rule == MailProgramRule::AnyButZero ? values[15] != u"0" : values[15] == u"1";
}

void Settings::readCardDav(const IniDocument& ini)
{
    cardDav.serverUrl = ini.value(CardDAV, CardDavServerUrl, QString());
    cardDav.user = ini.value(CardDAV, CardDavBenutzer, QString());
    cardDav.password = PasswordScrambler::unscrambleText(ini.value(CardDAV, CardDavKennwort, QString()));
    cardDav.automatic = ini.value(CardDAV, CardDavAutomatisch, QString()) == u"1";
}

Settings Settings::read(const IniDocument& ini)
{
    Settings s;
    s.readFiles(ini);

    s.groupBoxCaptions = captionList(ini, headerKeys()[0]);
    s.labels1 = captionList(ini, headerKeys()[1]);
    s.labels2 = captionList(ini, headerKeys()[2]);
    s.header1 = captionList(ini, headerKeys()[3]);
    s.header2 = captionList(ini, headerKeys()[4]);

    for (const QString& key : featureKeys()) {
        // A missing key gives nullopt, which never equals "0", so only an explicit "0" hides a
        // feature; keys are stored lower-cased to match featureEnabled.
        if (ini.value(Funktionsaktivierung, key) == u"0")
            s.hiddenFeatures.insert(key.toLower());
    }
    // This must follow the loop, because featureEnabled reads hiddenFeatures.
    s.askSaveOnExit = s.featureEnabled(FeatureKey::SpeichernAbfrageBeimBeenden);

    s.readSeparator(ini);
    s.readBirthdayCheck(ini);
    s.readMail(ini, MailProgramRule::AnyButZero);
    s.readCardDav(ini);

    // The lambda indexes miscKeys() up to 8, so it needs at least nine keys.
    auto misc = [&ini](int i) { return ini.value(Sonstiges, miscKeys()[i], QString()); };
    s.searchAsYouType = misc(0) == u"1";
    // "3, 40,x" keeps 3 only if 40 exceeds kFieldCount, and drops "x"; an empty value splits into
    // one empty item, which is dropped; duplicates are kept.
    for (const QString& item : misc(1).split(u',')) {
        const auto column = parseWholeNumber(item.trimmed());
        if (column && *column >= 1 && *column <= AddressRecord::kFieldCount)
            s.hiddenSearchColumns.append(*column);
    }
    s.debug = misc(2) == u"1";
    s.urlPhoneBook = misc(3);
    s.urlReversePhoneBook = misc(4);
    s.urlMap = misc(5);
    s.urlWeather = misc(6);
    if (const auto left = namedColour(misc(7)))
        s.colourLeft = *left;
    if (const auto right = namedColour(misc(8)))
        s.colourRight = *right;

    s.columnWidthsText = ini.value(ListView, Spaltenbreite, QString());
    // The default only feeds the parsing; columnWidthsText stays as read, even when empty. A
    // negative or non-numeric width becomes nullopt.
    const QString widths =
        s.columnWidthsText.isEmpty() ? DefaultConfig::defaultValue(ListView, Spaltenbreite) : s.columnWidthsText;
    for (const QString& item : CaptionList::items(widths, AddressRecord::kFieldCount)) {
        const auto width = parseWholeNumber(item);
        s.columnWidths.append(width && *width >= 0 ? width : std::nullopt);
    }
    return s;
}
