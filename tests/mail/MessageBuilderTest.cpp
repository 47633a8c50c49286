#include "mail/MessageBuilder.h"
#include "mail/MailLog.h"
#include "mail/Mailto.h"
#include "support/TempDataDir.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 5, 7), QTimeZone(3600));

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

QStringList asText(const QList<QByteArray>& lines)
{
    QStringList text;
    for (const QByteArray& line : lines)
        text.append(QString::fromLatin1(line));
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
        if (!between.trimmed().isEmpty() || at == 0)
            result += between;
        QByteArray bytes;
        const QString encoded = m.captured(2);
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            if (encoded[i] == u'_')
                bytes += ' ';
            else if (encoded[i] == u'=')
                bytes += char(encoded.mid(i + 1, 2).toInt(nullptr, 16)), i += 2;
            else
                bytes += encoded[i].toLatin1();
        }
        result += m.captured(1).compare(u"UTF-8", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(bytes)
                                                                            : QString::fromLatin1(bytes);
        at = m.capturedEnd();
    }
    return result + value.mid(at);
}

} // namespace

TEST(MessageBuilder, APlainMessageHasTheHeadersInOrderAndNoBcc)
{
    MailMessage m = plainMessage();
    m.replyTo = {{"", "antwort@example.org"}};
    const auto lines = MessageBuilder::build(m, kNow);
    ASSERT_TRUE(lines);
    EXPECT_EQ(asText(*lines), QStringList({
                                  "From: Kontura Nutzer <ich@example.org>",
                                  "Subject: Hallo",
                                  "To: anna@example.org, \"Berg, Bernd\" <bernd@example.org>",
                                  "Reply-To: antwort@example.org",
                                  "Date: Sun, 13 Dec 2026 09:05:07 +0100",
                                  "X-Priority: 3",
                                  "X-Library: Indy 8.0.25",
                                  "",
                                  "Zeile 1",
                                  ".", // dot-stuffing is the SMTP client's business
                                  "Ende",
                              }));
}

TEST(MessageBuilder, AttachmentsAreReadNowAndSentInBase64Lines)
{
    TempDataDir dir;
    QByteArray content;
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
    EXPECT_EQ(content.left(57).toBase64().size(), 76);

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
    for (const QString& line : text)
        EXPECT_LE(line.size(), 78) << line.toStdString();

    // Header lines unfold (RFC 5322) and decode back to the text.
    const qsizetype empty = text.indexOf(QString());
    const QString headerBlock = text.mid(0, empty).join("\r\n").replace("\r\n ", " ");
    const QStringList headers = headerBlock.split("\r\n");
    EXPECT_EQ(decodeWords(headers.filter(QRegularExpression("^Subject: ")).value(0).mid(9)), m.subject);
    EXPECT_EQ(headers.filter(QRegularExpression("^To: ")).value(0),
              "To: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@example.org>");
    EXPECT_TRUE(headers.contains("Content-Type: text/plain; charset=utf-8"));
    EXPECT_TRUE(headers.contains("MIME-Version: 1.0"));
    EXPECT_TRUE(headers.contains("Content-Transfer-Encoding: quoted-printable"));
    EXPECT_EQ(text.mid(empty + 1), QStringList({"Viele liebe Gr=C3=BC=C3=9Fe", "Preis: 5 =E2=82=AC =3D billig=20"}));
}

TEST(MessageBuilder, LongQuotedPrintableLinesBreakSoftly)
{
    const QString line = QString(100, u'ä');
    const QList<QByteArray> encoded = MessageBuilder::quotedPrintable(line);
    ASSERT_GT(encoded.size(), 1);
    QByteArray joined;
    for (const QByteArray& part : encoded) {
        EXPECT_LE(part.size(), 76);
        joined += part.endsWith('=') ? part.chopped(1) : part;
    }
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(joined.replace('=', '%'))), line);
}

TEST(MailLog, OneLinePerAttemptWithTheBodyOnOneLine)
{
    EXPECT_EQ(MailLog::bodyInOneLine({"A", "B"}), QStringLiteral("A B "));
    const QString result = MailLog::resultText(false, "anna@x.de", "Hallo", {"A", "B"});
    EXPECT_EQ(result, QStringLiteral("Mail-Versand Fehler - anna@x.de - Hallo - A B "));
    EXPECT_EQ(MailLog::line(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), result),
              QStringLiteral("2026-12-13 09:05:07: Mail-Versand Fehler - anna@x.de - Hallo - A B "));

    TempDataDir dir;
    ASSERT_TRUE(MailLog::append(dir.file("logdatei.txt"), "erste Grüße"));
    ASSERT_TRUE(MailLog::append(dir.file("logdatei.txt"), "zweite"));
    EXPECT_EQ(dir.read("logdatei.txt"), cp1252("erste Grüße\r\nzweite\r\n"));
    EXPECT_FALSE(MailLog::append(dir.file("logdatei.txt"), QStringLiteral("Ω")));
    EXPECT_EQ(dir.read("logdatei.txt"), cp1252("erste Grüße\r\nzweite\r\n"));
}

TEST(Mailto, PartsCannotChangeTheUrlsStructure)
{
    EXPECT_EQ(Mailto::url("", "", "", "", ""), QStringLiteral("mailto:?cc=&bcc=&subject=&body="));
    EXPECT_EQ(Mailto::url("a@x.de,b@y.de", "c@z.de", "", "Alles Gute", "Hallo Anna,||Alles Gute zum 30. Geburtstag!"),
              QStringLiteral("mailto:a@x.de,b@y.de?cc=c@z.de&bcc=&subject=Alles Gute&body=Hallo Anna,%0A%0AAlles Gute "
                             "zum 30. Geburtstag!"));
    EXPECT_EQ(Mailto::url("info@m.de", "", "", "Müller & Söhne?", "100% #1 & co|"),
              QStringLiteral("mailto:info@m.de?cc=&bcc=&subject=Müller %26 Söhne%3F&body=100%25 %231 %26 co%0A"));
}
