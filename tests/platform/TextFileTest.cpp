/*
 * Tests TextFile's line splitting and its file writes, and the Windows1252Stream that encodes
 * pieces of text into a device. writeLines encodes lines as Windows-1252 with CR LF after each
 * one. writeAtomically writes bytes with optional permissions, and copyAtomically replaces one
 * file with another. The tests check that a refused or failed write leaves the target as it was
 * and fills the error text. The stream test feeds many small pieces and one huge piece and
 * compares the device bytes, then checks refusal on unencodable characters and on a read-only
 * device.
 */
#include "platform/TextFile.h"
#include "platform/Windows1252Stream.h"
#include "support/TempDataDir.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

TEST(TextFile, SplitsOnCrLfAndLoneLf)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    // "" gives no lines and "\r\n" gives one empty line, so a final line end adds no extra line.
    // Text after the last LF, as in "a\nb", is still a line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a\rb"}}, // a lone CR is text, not a line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFile, WritesWindows1252WithCrLf)
{
    TempDataDir dir;
    ASSERT_TRUE(TextFile::writeLines(dir.file("out.txt"), {QStringLiteral("Müller"), QString(), QStringLiteral("€")}));
    // ü encodes as 0xFC and € as 0x80, and the empty middle line still gets its CR LF.
    EXPECT_EQ(dir.read("out.txt"), QByteArray("M\xfcller\r\n\r\n\x80\r\n"));
}

TEST(TextFile, RefusesUnencodableTextAndKeepsTheOldFile)
{
    TempDataDir dir;
    dir.write("out.txt", "old\r\n");
    QString error;
    EXPECT_FALSE(TextFile::writeLines(dir.file("out.txt"), {QStringLiteral("Dvořák")}, &error));
    EXPECT_TRUE(error.contains(u'ř')) << error.toStdString();
    // The text is refused before the file is touched, so the old bytes remain.
    EXPECT_EQ(dir.read("out.txt"), QByteArray("old\r\n"));
}

TEST(TextFile, AtomicWriteSetsRequestedPermissions)
{
    TempDataDir dir;
    ASSERT_TRUE(TextFile::writeAtomically(dir.file("secret.ini"), "x", nullptr,
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto perms = QFile::permissions(dir.file("secret.ini"));
    // Only the owner bits were requested, so group read and other read and write must all be
    // absent.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
}

TEST(TextFile, FailedWriteIntoMissingFolderReportsAnError)
{
    TempDataDir dir;
    QString error;
    // writeAtomically does not create the missing parent folder; it returns false and sets an
    // error.
    EXPECT_FALSE(TextFile::writeAtomically(dir.file("missing/out.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, CopyReplacesTargetAndFailsForMissingSource)
{
    TempDataDir dir;
    // 3 << 20 is 3 MiB, which makes the copy run over several chunks.
    dir.write("a", QByteArray(3 << 20, 'a')); // larger than one copy chunk
    dir.write("b", "old");
    ASSERT_TRUE(TextFile::copyAtomically(dir.file("a"), dir.file("b")));
    EXPECT_EQ(dir.read("b"), dir.read("a"));
    // A missing source returns false, and the target keeps the 3 MiB it got from the copy before.
    EXPECT_FALSE(TextFile::copyAtomically(dir.file("none"), dir.file("b")));
    EXPECT_EQ(dir.read("b").size(), 3 << 20);
}

// The stream's buffer fills and empties many times over a big file: every byte must arrive once, in order,
// whatever the sizes of the pieces, and a character without a byte fails the whole write.
TEST(Windows1252Stream, WritesEveryPieceAcrossItsBufferAndRefusesWhatItCannotEncode)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Windows1252Stream stream(device);
    QByteArray expected;
    // This is written once, at i == 100000, and each ä becomes the single byte 0xE4.
    const QString huge(3'000'001, u'ä'); // larger than the buffer in one piece
    for (int i = 0; i < 200'000; ++i) {
        stream.put(QByteArrayView("<td>"));
        stream.put(QStringView(u"Müller €"));
        stream.put(QChar(u'ß'));
        stream.put('!');
        stream.endLine();
        // "Müller €" gives M 0xFC ller, a space and 0x80; ß gives 0xDF; endLine gives CR LF.
        expected += "<td>M\xfcller \x80\xdf!\r\n";
        if (i == 100'000) {
            stream.put(huge);
            expected += QByteArray(huge.size(), '\xe4');
        }
    }
    // finish flushes what is left in the buffer, so the device bytes are compared only after it.
    ASSERT_TRUE(stream.finish(nullptr));
    EXPECT_TRUE(device.data() == expected);

    QBuffer other;
    other.open(QIODevice::WriteOnly);
    Windows1252Stream refused(other);
    refused.put(QStringView(u"Dvořák und Dvořák, Łódź"));
    QString error;
    EXPECT_FALSE(refused.finish(&error));
    // Each unencodable character is named once, in order of first appearance: ř occurs twice but
    // is listed once, followed by Ł and ź.
    EXPECT_EQ(error, QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: řŁź"));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // The device is open only for reading, so it takes no bytes, and finish must report that.
    Windows1252Stream unwritable(readOnly);
    unwritable.put(QByteArrayView("x"));
    EXPECT_FALSE(unwritable.finish(&error)) << "a device that takes nothing fails the write";
}
