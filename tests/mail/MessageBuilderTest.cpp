/*
 * Checks that MessageBuilder turns a MailMessage into wire lines with headers in a fixed order,
 * encoded non-ASCII text, folded long headers, quoted-printable bodies where needed and base64
 * attachments. Output is compared as exact text, and Python's email package is also run as an
 * independent reader to confirm that subject, addresses, body and file names come back unchanged.
 * Also covered: the Message-ID domain rules, the one-line log format and CRLF file appends of
 * MailLog, and how Mailto escapes each part of a mailto URL.
 */
#include "mail/MessageBuilder.h"
#include "mail/MailLog.h"
#include "mail/Mailto.h"
#include "support/TempDataDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A fixed time makes the Date header predictable; the offset of 3600 seconds is what appears as
// "+0100".
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 5, 7), QTimeZone(3600));

// The base message most tests start from: the comma in a display name forces quoting, the lone "."
// body line shows the builder does no dot-stuffing, and the Bcc entry must never reach the
// headers.
MailMessage plainMessage()
{
    MailMessage m;
    m.from = {"Kontura Nutzer", "ich@example.org"};
    m.to = {{"", "anna@example.org"}, {"Berg, Bernd", "bernd@example.org"}};
    m.bcc = {{"", "geheim@example.org"}};
    m.subject = "Hallo";
    m.body = {"Zeile 1", ".", "Ende"};
    return m;
}

// The random part of the Message-ID differs from one build to the next; it reads "random" here.
QStringList asText(const QList<QByteArray>& lines)
{
    // Anchored at the line start and keeping group 1, so only the 27 characters before '@' are
    // replaced and the domain is still compared; Latin-1 maps each wire byte to one character.
    static const QRegularExpression randomId(QStringLiteral("^(Message-ID: <)[A-Za-z0-9_-]{27}@"));
    QStringList text;
    for (const QByteArray& line : lines)
        text.append(QString::fromLatin1(line).replace(randomId, QStringLiteral("\\1random@")));
    return text;
}

// Decodes "=?charset?Q?...?=" words the way a mail reader does.
QString decodeWords(const QString& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?Q\\?([^?]*)\\?="));
    QString result;
    qsizetype at = 0;
    auto it = word.globalMatch(value);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = value.mid(at, m.capturedStart() - at);
        // Blank-only text between two encoded words is dropped, as RFC 2047 readers do, while text
        // before the first word is kept even if blank.
        if (!between.trimmed().isEmpty() || at == 0)
            result += between;
        QByteArray bytes;
        const QString encoded = m.captured(2);
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            // Q decoding: "_" is a space and "=XX" is one hex byte, so "J=F6rg" gives 'J', byte
            // 0xF6, 'r', 'g'; the i += 2 skips the two hex digits.
            if (encoded[i] == u'_')
                bytes += ' ';
            else if (encoded[i] == u'=')
                bytes += char(encoded.mid(i + 1, 2).toInt(nullptr, 16)), i += 2;
            else
                bytes += encoded[i].toLatin1();
        }
        // Only a UTF-8 charset is read as UTF-8; any other, such as ISO-8859-1, is taken as
        // Latin-1. B-encoded words do not match the pattern and stay as typed.
        result += m.captured(1).compare(u"UTF-8", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(bytes)
                                                                            : QString::fromLatin1(bytes);
        at = m.capturedEnd();
    }
    return result + value.mid(at);
}

// What Python's email package reads from the wire lines, with its modern policy ("default") and with
// compat32: subject, from, to, body, attachment file names (tests/mail/read_message.py).
QJsonObject readByPython(const QList<QByteArray>& lines)
{
    QProcess python;
    // "-B" keeps Python from writing bytecode files; the script path comes from a build-time macro
    // joined by literal concatenation.
    python.start(QStringLiteral("/usr/bin/python3"), {"-B", KONTURA_MAIL_TEST_DIR "/read_message.py"});
    EXPECT_TRUE(python.waitForStarted(10000));
    // Each line gets CRLF, the last included, as the message would travel on the wire; closing the
    // write channel gives the script its end of input.
    python.write(lines.join("\r\n") + "\r\n");
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(20000));
    // EXPECT rather than ASSERT, so a failing script reports its stderr and the caller still gets
    // an object back, empty if stdout was not JSON, whose fields then fail the comparisons.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray asJson(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

} // namespace

TEST(MessageBuilder, APlainMessageHasTheHeadersInOrderAndNoBcc)
{
    MailMessage m = plainMessage();
    m.replyTo = {{"", "antwort@example.org"}};
    // Bcc is absent from the expected lines, Reply-To follows To, and an address without a display
    // name is written bare.
    const auto lines = MessageBuilder::build(m, kNow);
    ASSERT_TRUE(lines);
    EXPECT_EQ(asText(*lines), QStringList({
                                  "From: Kontura Nutzer <ich@example.org>",
                                  "Subject: Hallo",
                                  "To: anna@example.org, \"Berg, Bernd\" <bernd@example.org>",
                                  "Reply-To: antwort@example.org",
                                  "Date: Sun, 13 Dec 2026 09:05:07 +0100",
                                  "Message-ID: <random@example.org>",
                                  "X-Priority: 3",
                                  "X-Library: Indy 8.0.25",
                                  "",
                                  "Zeile 1",
                                  ".", // dot-stuffing is the SMTP client's business
                                  "Ende",
                              }));
}

TEST(MessageBuilder, ADomainWithUmlautsIsWrittenInItsAsciiForm)
{
    MailMessage m = plainMessage();
    m.to = {{"", "anna@müller.de"}, {"Jörg", "joerg@bücher.example"}};
    const auto lines = MessageBuilder::build(m, kNow);
    ASSERT_TRUE(lines);
    // Joining with '\n' and replacing "\n " by " " undoes header folding, so the To line can be
    // matched whole wherever the builder broke it.
    const QString unfolded = asText(*lines).join(u'\n').replace(QStringLiteral("\n "), QStringLiteral(" "));
    // The domains appear in their IDNA ACE form, while the display name is encoded as an
    // ISO-8859-1 word because it fits Latin-1.
    EXPECT_TRUE(
        unfolded.contains("\nTo: anna@xn--mller-kva.de, =?ISO-8859-1?Q?J=F6rg?= <joerg@xn--bcher-kva.example>\n"))
        << unfolded.toStdString();
}

TEST(MessageBuilder, AttachmentsAreReadNowAndSentInBase64Lines)
{
    TempDataDir dir;
    QByteArray content;
    // i * 7 wraps around in char, so the 100 bytes include control and high bytes no text encoding
    // could carry.
    for (int i = 0; i < 100; ++i)
        content += char(i * 7);
    dir.write("bild.bin", content);
    MailMessage m = plainMessage();
    m.cc = {{"", "kopie@example.org"}};
    m.attachments = {dir.file("bild.bin")};
    const auto lines = MessageBuilder::build(m, kNow);
    ASSERT_TRUE(lines);
    const QString boundary = "--=_NextPart_2rfkindysadvnqw3nerasdf";
    EXPECT_EQ(asText(*lines), QStringList({
                                  "From: Kontura Nutzer <ich@example.org>",
                                  "Subject: Hallo",
                                  "To: anna@example.org, \"Berg, Bernd\" <bernd@example.org>",
                                  "Cc: kopie@example.org",
                                  "Content-Type: multipart/mixed; boundary=\"=_NextPart_2rfkindysadvnqw3nerasdf\"",
                                  "MIME-Version: 1.0",
                                  "Date: Sun, 13 Dec 2026 09:05:07 +0100",
                                  "Message-ID: <random@example.org>",
                                  "X-Priority: 3",
                                  "X-Library: Indy 8.0.25",
                                  "",
                                  "This is a multi-part message in MIME format",
                                  "",
                                  boundary,
                                  "Content-Type: text/plain",
                                  "Content-Transfer-Encoding: 7bit",
                                  "",
                                  "Zeile 1",
                                  ".",
                                  "Ende",
                                  "",
                                  boundary,
                                  "Content-Type: application/octet-stream;",
                                  "        name=\"bild.bin\"",
                                  "Content-Transfer-Encoding: base64",
                                  "Content-Disposition: attachment;",
                                  "        filename=\"bild.bin\"",
                                  "",
                                  QString::fromLatin1(content.left(57).toBase64()),
                                  QString::fromLatin1(content.mid(57).toBase64()),
                                  "",
                                  boundary + "--",
                              }));
    // Base64 lines hold 57 input bytes, which is 19 groups of 3 and so exactly 76 characters; the
    // remaining 43 bytes make a second line of 60.
    EXPECT_EQ(content.left(57).toBase64().size(), 76);

    // The file is read during build: once removed, build returns nothing and the error names the
    // missing path.
    QFile::remove(dir.file("bild.bin"));
    QString error;
    EXPECT_FALSE(MessageBuilder::build(m, kNow, &error));
    EXPECT_TRUE(error.contains(dir.file("bild.bin"))) << error.toStdString();
}

TEST(MessageBuilder, TextOutsideAsciiIsDeclaredAndEncoded)
{
    MailMessage m = plainMessage();
    m.to = {{"Jörg Müller", "joerg@example.org"}};
    m.subject = "Alles Gute zum Geburtstag, liebe Grüße und 5 € für Dich";
    m.body = {"Viele liebe Grüße", "Preis: 5 € = billig "};
    const auto lines = MessageBuilder::build(m, kNow);
    ASSERT_TRUE(lines);
    const QStringList text = asText(*lines);
    // 78 characters is the recommended line limit that every line here, header or body, must keep.
    for (const QString& line : text)
        EXPECT_LE(line.size(), 78) << line.toStdString();

    // Header lines unfold (RFC 5322) and decode back to the text.
    const qsizetype empty = text.indexOf(QString());
    // Unfolding by removing each CRLF that precedes a blank restores every header to one logical
    // line before it is decoded; mid(9) then strips "Subject: ".
    const QString headerBlock = text.mid(0, empty).join("\r\n").replace("\r\n ", " ");
    const QStringList headers = headerBlock.split("\r\n");
    EXPECT_EQ(decodeWords(headers.filter(QRegularExpression("^Subject: ")).value(0).mid(9)), m.subject);
    EXPECT_EQ(headers.filter(QRegularExpression("^To: ")).value(0),
              "To: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@example.org>");
    EXPECT_TRUE(headers.contains("Content-Type: text/plain; charset=utf-8"));
    EXPECT_TRUE(headers.contains("MIME-Version: 1.0"));
    EXPECT_TRUE(headers.contains("Content-Transfer-Encoding: quoted-printable"));
    // The body is UTF-8 quoted-printable: ü is =C3=BC, '=' is =3D and a trailing blank becomes =20
    // so transport cannot strip it.
    EXPECT_EQ(text.mid(empty + 1), QStringList({"Viele liebe Gr=C3=BC=C3=9Fe", "Preis: 5 =E2=82=AC =3D billig=20"}));
}

TEST(MessageBuilder, LongQuotedPrintableLinesBreakSoftly)
{
    // Each ä is "=C3=A4", six characters, so 100 of them give 600 and must break into several
    // lines.
    const QString line = QString(100, u'ä');
    const QList<QByteArray> encoded = MessageBuilder::quotedPrintable(line);
    ASSERT_GT(encoded.size(), 1);
    QByteArray joined;
    for (const QByteArray& part : encoded) {
        EXPECT_LE(part.size(), 76);
        // A trailing '=' marks a soft break and is removed before joining; turning every '=' into
        // '%' then lets percent-decoding recover the UTF-8 bytes.
        joined += part.endsWith('=') ? part.chopped(1) : part;
    }
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(joined.replace('=', '%'))), line);
}

// One row of the wire test; each field defaults to the plain message, and longestLine is the
// longest wire line allowed for that row.
struct WireCase
{
    const char* name;
    QString subject = "Hallo";
    QString fromName = "Kontura Nutzer";
    QStringList body = {"Zeile 1", ".", "Ende"};
    QString attachment; // one attachment of this file name, none when empty
    int recipients = 2;
    qsizetype longestLine = 78;
    bool bodyQuotedPrintable = false;
    bool subjectEncoded = false;
    // Python's modern parser puts a blank between the encoded words of a display name, where RFC 2047
    // readers join them (python/cpython#128110); such a row checks that parser without the blanks.
    bool nameInSeveralWords = false;
};

// Whatever the user types, every line on the wire is short enough for SMTP and a mail reader gets
// the text back as it was typed.
TEST(MessageBuilder, EveryLineFitsTheWireAndReadsBackAsTyped)
{
    const QString longName = QString("Einladung zum Geburtstag von Anna ").repeated(6) + "Berg.pdf";
    // Rows with longestLine 998 cover words that cannot be broken, which then stay whole up to
    // SMTP's 998-octet limit; the leading-dot row reaches 999 once SMTP doubles the dot, so it
    // must go quoted-printable.
    const WireCase cases[] = {
        {.name = "a 998-octet body line goes as it is", .body = {QString(998, u'x'), "Ende"}, .longestLine = 998},
        {.name = "a 998-octet body line that SMTP's leading dot would make longer",
         .body = {"." + QString(997, u'x')},
         .bodyQuotedPrintable = true},
        {.name = "a 999-octet body line makes the body quoted-printable",
         .body = {QString(999, u'x')},
         .bodyQuotedPrintable = true},
        {.name = "long body lines keep blanks, equals signs and a trailing blank",
         .body = {QString("a = b ").repeated(400), ".", "kurz ", QString(1500, u'.')},
         .bodyQuotedPrintable = true},
        {.name = "a long plain body line beside an attachment",
         .body = {QString("Gruss ").repeated(300)},
         .attachment = "bild.bin",
         .bodyQuotedPrintable = true},
        {.name = "a subject without blanks longer than a line may be",
         .subject = QString(1500, u'x'),
         .subjectEncoded = true},
        {.name = "a subject without blanks outside Latin-1",
         .subject = QString("Grüße😀").repeated(300),
         .subjectEncoded = true},
        {.name = "a long subject with blanks folds at them", .subject = QString("Alles Gute ").repeated(150).trimmed()},
        {.name = "a subject that starts with a long word",
         .subject = QString(200, u'x') + " und mehr",
         .longestLine = 998},
        {.name = "a long word in a subject with blanks stays as it is",
         .subject = "Link: https://example.org/" + QString(300, u'a') + " ansehen",
         .longestLine = 998},
        {.name = "encoded words typed into the subject",
         .subject = "Betreff =?ISO-8859-1?Q?Gr=FC=DFe?= und =?UTF-8?B?w7Y=?=",
         .subjectEncoded = true},
        {.name = "encoded words typed as a display name", .fromName = "=?UTF-8?Q?Der_Chef?="},
        {.name = "a display name without blanks longer than a line may be",
         .fromName = QString(1200, u'n'),
         .nameInSeveralWords = true},
        {.name = "a display name with quotes and a backslash", .fromName = "Berg, \"Anna\" \\ Co."},
        {.name = "many recipients fold between the entries", .recipients = 80},
        {.name = "a file name in quotes", .attachment = "Zitat \"Hallo\".txt"},
        {.name = "a file name with backslashes", .attachment = "C:\\Daten\\Brief.txt"},
        {.name = "a file name outside ASCII", .attachment = "Grüße 😀.txt"},
        {.name = "a long file name", .attachment = longName},
        {.name = "a file name like an encoded word", .attachment = "=?UTF-8?Q?Hallo?=.txt"},
        {.name = "a file name with parameter characters", .attachment = "it's 100%; (ok) *=x.txt"},
        {.name = "a plain file name", .attachment = "bild.bin"},
    };
    // A header name of printable characters other than ':', then ':' and nothing but blanks, i.e.
    // a header with an empty value, which no header line may be.
    static const QRegularExpression emptyHeader(QStringLiteral("^[!-9;-~]+:\\s*$"));
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        MailMessage m = plainMessage();
        m.subject = c.subject;
        m.from.name = c.fromName;
        m.body = c.body;
        m.to.clear();
        for (int i = 0; i < c.recipients; ++i)
            m.to.append({QStringLiteral("Empfänger Nr. %1").arg(i), QStringLiteral("e%1@example.org").arg(i)});
        if (!c.attachment.isEmpty()) {
            // The content includes a control byte and 0xFF, so the attachment cannot be sent as
            // plain text.
            dir.write(c.attachment, "Inhalt\x01\xff");
            m.attachments = {dir.file(c.attachment)};
        }
        const auto lines = MessageBuilder::build(m, kNow);
        ASSERT_TRUE(lines);

        qsizetype longest = 0;
        for (const QByteArray& line : *lines) {
            longest = qMax(longest, line.size());
            for (const char b : line)
                ASSERT_TRUE(b >= 0x20 && b <= 0x7E) << "byte " << int(b) << " in " << line.left(100).toStdString();
        }
        EXPECT_LE(longest, c.longestLine);
        const QList<QByteArray> headers = lines->mid(0, lines->indexOf(QByteArray()));
        for (const QByteArray& line : headers)
            EXPECT_FALSE(QString::fromLatin1(line).contains(emptyHeader)) << line.toStdString();
        // Part headers of a multipart message sit after the first blank line, so the whole line
        // list is searched as well as the top headers.
        EXPECT_EQ(headers.contains("Content-Transfer-Encoding: quoted-printable") ||
                      lines->contains("Content-Transfer-Encoding: quoted-printable"),
                  c.bodyQuotedPrintable);
        if (!c.bodyQuotedPrintable) {
            // A body that is not quoted-printable must appear line for line unchanged.
            for (const QString& line : c.body)
                EXPECT_TRUE(lines->contains(line.toLatin1()));
        }
        const auto subject =
            std::find_if(headers.begin(), headers.end(), [](const QByteArray& h) { return h.startsWith("Subject: "); });
        ASSERT_NE(subject, headers.end());
        EXPECT_EQ(subject->startsWith("Subject: =?"), c.subjectEncoded) << subject->toStdString();

        const QJsonObject read = readByPython(*lines);
        QJsonArray to;
        for (const MailAddress& a : m.to)
            to.append(QJsonArray({a.name, a.address}));
        // Both policies must read the same subject, sender, recipients, body and file names.
        for (const char* policy : {"default", "compat32"}) {
            SCOPED_TRACE(policy);
            const QJsonObject mail = read[policy].toObject();
            EXPECT_EQ(mail["subject"].toString(), c.subject);
            const QJsonArray from = mail["from"].toArray();
            ASSERT_EQ(from.size(), 1);
            QString name = from[0][0].toString();
            // Blanks are removed only for the modern policy on rows that mark the display name as
            // split into several encoded words.
            if (c.nameInSeveralWords && policy == std::string_view("default"))
                name.remove(u' ');
            EXPECT_EQ(name, c.fromName);
            EXPECT_EQ(from[0][1].toString(), m.from.address);
            EXPECT_EQ(mail["to"], to);
            // Python may return CRLF line ends; after dropping CR the body must equal the typed
            // lines, each ended by '\n'.
            EXPECT_EQ(mail["body"].toString().remove(u'\r'), c.body.join(u'\n') + u'\n');
            EXPECT_EQ(mail["filenames"], c.attachment.isEmpty() ? QJsonArray() : asJson({c.attachment}));
        }
        // The modern parser must also report no defects in the message.
        EXPECT_EQ(read["default"]["defects"], QJsonArray());
    }
}

TEST(MessageBuilder, TheMessageIdIsRandomAtTheSendersDomain)
{
    const struct
    {
        const char* sender;
        const char* host;
        const char* domain;
    } cases[] = {
        {"ich@example.org", "rechner", "example.org"},
        {"ich@Straße.München.de", "rechner", "xn--strae-oqa.xn--mnchen-3ya.de"},
        {"ich@example.org.", "rechner", "example.org"},
        {"ohne-domain", "rechner.fritz.box", "rechner.fritz.box"},
        {"ich@[127.0.0.1]", "rechner", "rechner"},
        {"ich@", "Kellerbüro", "xn--kellerbro-w9a"},
        {"", "", "localhost"},
        {"a@b c", "mein rechner", "localhost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        const QString id = QString::fromLatin1(MessageBuilder::messageId(c.sender, c.host));
        const auto match = QRegularExpression("^<[A-Za-z0-9_-]{27}@([^>]*)>$").match(id);
        ASSERT_TRUE(match.hasMatch()) << id.toStdString();
        EXPECT_EQ(match.captured(1), c.domain);
    }

    QSet<QByteArray> seen;
    // 1000 ids in a row must all differ.
    for (int i = 0; i < 1000; ++i)
        seen.insert(MessageBuilder::messageId("ich@example.org", "rechner"));
    EXPECT_EQ(seen.size(), 1000);

    const auto lines = MessageBuilder::build(plainMessage(), kNow);
    ASSERT_TRUE(lines);
    const qsizetype date = lines->indexOf("Date: Sun, 13 Dec 2026 09:05:07 +0100");
    ASSERT_GE(date, 0);
    // Message-ID must directly follow the Date header.
    EXPECT_TRUE(lines->value(date + 1).startsWith("Message-ID: <")) << lines->value(date + 1).toStdString();
    EXPECT_TRUE(readByPython(*lines)["default"].toObject()["messageId"].toString().endsWith("@example.org>"));
}

TEST(MailLog, OneLinePerAttemptWithTheBodyOnOneLine)
{
    // Each body line is followed by one blank, so two lines give "A B ".
    EXPECT_EQ(MailLog::bodyInOneLine({"A", "B"}), QStringLiteral("A B "));
    const QString result = MailLog::resultText(MailLog::Result::Failed, "anna@x.de", "Hallo", {"A", "B"});
    EXPECT_EQ(result, QStringLiteral("Mail-Versand Fehler - anna@x.de - Hallo - A B "));
    EXPECT_EQ(MailLog::line(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), result),
              QStringLiteral("2026-12-13 09:05:07: Mail-Versand Fehler - anna@x.de - Hallo - A B "));

    TempDataDir dir;
    ASSERT_TRUE(MailLog::append(dir.file("logdatei.txt"), "erste Grüße"));
    ASSERT_TRUE(MailLog::append(dir.file("logdatei.txt"), "zweite"));
    // Each append adds CRLF, and the text is stored in cp1252.
    EXPECT_EQ(dir.read("logdatei.txt"), cp1252("erste Grüße\r\nzweite\r\n"));
    // Ω has no cp1252 byte, so append reports failure and leaves the file as it was.
    EXPECT_FALSE(MailLog::append(dir.file("logdatei.txt"), QStringLiteral("Ω")));
    EXPECT_EQ(dir.read("logdatei.txt"), cp1252("erste Grüße\r\nzweite\r\n"));
}

TEST(Mailto, PartsCannotChangeTheUrlsStructure)
{
    // All four parameters appear even when empty, so the URL keeps the same shape for any input.
    EXPECT_EQ(Mailto::url("", "", "", "", ""), QStringLiteral("mailto:?cc=&bcc=&subject=&body="));
    // '|' in the body stands for a line break and becomes %0A, while blanks, commas and '@' stay
    // as typed.
    EXPECT_EQ(Mailto::url("a@x.de,b@y.de", "c@z.de", "", "Alles Gute", "Hallo Anna,||Alles Gute zum 30. Geburtstag!"),
              QStringLiteral("mailto:a@x.de,b@y.de?cc=c@z.de&bcc=&subject=Alles Gute&body=Hallo Anna,%0A%0AAlles Gute "
                             "zum 30. Geburtstag!"));
    // '&', '?', '%' and '#' are escaped so typed text cannot end a parameter or start a fragment;
    // umlauts are left as they are.
    EXPECT_EQ(Mailto::url("info@m.de", "", "", "Müller & Söhne?", "100% #1 & co|"),
              QStringLiteral("mailto:info@m.de?cc=&bcc=&subject=Müller %26 Söhne%3F&body=100%25 %231 %26 co%0A"));
}
