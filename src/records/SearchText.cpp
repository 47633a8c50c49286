#include "SearchText.h"

#include "AddressRecord.h"
#include "RecordLineFormat.h"
#include "platform/Windows1252.h"

#include <array>

namespace SearchText {

namespace {

// Simple case folding (what QString's case-insensitive search uses) from byte to byte; a character
// whose folded form has no Windows-1252 byte (µ folds to Greek μ) stays as it is.
const std::array<char, 256>& foldTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = Windows1252::decode(QByteArrayView(&byte, 1));
            QByteArray folded;
            t[b] = Windows1252::encode(c.toCaseFolded(), folded) && folded.size() == 1 ? folded[0] : byte;
        }
        return t;
    }();
    return table;
}

} // namespace

qsizetype size(const AddressRecord& record)
{
    qsizetype total = 0;
    for (int number = 1; number <= AddressRecord::kFieldCount; ++number)
        total += record.fieldView(number).size() + 1;
    const QByteArrayView beyond = record.fieldsBeyond();
    if (beyond.contains('"')) {
        RecordLineFormat::FieldCursor cursor(beyond.sliced(1), beyond.front());
        for (QByteArrayView field; cursor.next(field);)
            total += field.size() + 1;
        return total;
    }
    // Without quotes each separator becomes the NUL before the next field, and the last field gets one.
    return total + beyond.size();
}

void write(const AddressRecord& record, char* out)
{
    const auto& fold = foldTable();
    for (int number = 1; number <= AddressRecord::kFieldCount; ++number) {
        const QStringView field = record.fieldView(number);
        // Fields hold only what Windows-1252 can (it is how they were read); anything else is left blank.
        if (!Windows1252::encodeInto(field, out))
            std::fill(out, out + field.size(), '\0');
        for (qsizetype i = 0; i < field.size(); ++i)
            out[i] = fold[static_cast<unsigned char>(out[i])];
        out += field.size();
        *out++ = '\0';
    }
    // The fields beyond 30 are still the file's bytes: folded as they are, never decoded.
    const QByteArrayView beyond = record.fieldsBeyond();
    if (beyond.contains('"')) {
        RecordLineFormat::FieldCursor cursor(beyond.sliced(1), beyond.front());
        for (QByteArrayView field; cursor.next(field);) {
            for (const char b : field)
                *out++ = fold[static_cast<unsigned char>(b)];
            *out++ = '\0';
        }
    } else if (!beyond.isEmpty()) {
        const char separator = beyond.front();
        for (const char b : beyond.sliced(1))
            *out++ = b == separator ? '\0' : fold[static_cast<unsigned char>(b)];
        *out++ = '\0';
    }
}

QByteArray of(const AddressRecord& record)
{
    QByteArray text(size(record), Qt::Uninitialized);
    write(record, text.data());
    return text;
}

std::optional<QByteArray> word(const QString& text)
{
    QByteArray bytes;
    if (!Windows1252::encode(text, bytes))
        return std::nullopt;
    const auto& fold = foldTable();
    for (char& b : bytes)
        b = fold[static_cast<unsigned char>(b)];
    return bytes;
}

} // namespace SearchText
