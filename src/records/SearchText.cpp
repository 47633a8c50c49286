#include "SearchText.h"

#include "AddressRecord.h"
#include "RecordLineFormat.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

qsizetype sizeBeyond(QByteArrayView beyond)
{
    if (beyond.contains('"')) {
        qsizetype total = 0;
        RecordLineFormat::FieldCursor cursor(beyond.sliced(1), beyond.front());
        for (QByteArrayView field; cursor.next(field);)
            total += field.size() + 1;
        return total;
    }
    // Without quotes each separator becomes the NUL before the next field, and the last field gets one.
    return beyond.size();
}

// The fields beyond 30 are still the file's bytes: folded as they are, never decoded.
void writeBeyond(QByteArrayView beyond, char* out)
{
    const auto& fold = foldTable();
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

void writeField(QStringView field, char*& out)
{
    // Fields hold only what Windows-1252 can (it is how they were read); anything else is left blank.
    if (!Windows1252::encodeInto(field, out))
        std::fill(out, out + field.size(), '\0');
    const auto& fold = foldTable();
    for (qsizetype i = 0; i < field.size(); ++i)
        out[i] = fold[static_cast<unsigned char>(out[i])];
    out += field.size();
}

void writeField(QByteArrayView field, char*& out)
{
    const auto& fold = foldTable();
    for (const char b : field)
        *out++ = fold[static_cast<unsigned char>(b)];
}

// Fields 1 to 30, missing ones empty, each followed by its NUL.
template <typename View> qsizetype sizeOf(std::span<const View> fields, QByteArrayView beyond)
{
    qsizetype total = AddressRecord::kFieldCount;
    for (const View field : fields.first(std::min<std::size_t>(fields.size(), AddressRecord::kFieldCount)))
        total += field.size();
    return total + sizeBeyond(beyond);
}

template <typename View> void writeOf(std::span<const View> fields, QByteArrayView beyond, char* out)
{
    for (std::size_t i = 0; i < std::size_t(AddressRecord::kFieldCount); ++i) {
        if (i < fields.size())
            writeField(fields[i], out);
        *out++ = '\0';
    }
    writeBeyond(beyond, out);
}

} // namespace

qsizetype size(const AddressRecord& record)
{
    const auto fields = record.fieldViews();
    return sizeOf(std::span<const QStringView>(fields), record.fieldsBeyond());
}

void write(const AddressRecord& record, char* out)
{
    const auto fields = record.fieldViews();
    writeOf(std::span<const QStringView>(fields), record.fieldsBeyond(), out);
}

qsizetype size(std::span<const QByteArrayView> fields, QByteArrayView beyond)
{
    return sizeOf(fields, beyond);
}

void write(std::span<const QByteArrayView> fields, QByteArrayView beyond, char* out)
{
    writeOf(fields, beyond, out);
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

bool contains(QByteArrayView text, QByteArrayView word)
{
    const qsizetype n = word.size();
    if (n <= 1 || n > text.size())
        return n == 0 || (n == 1 && text.contains(word.front()));
    const char* at = text.data();
    const char* const rest = word.data() + 1;
    // Places where a match can start; each is tested by its first and last byte, then the middle.
    const qsizetype places = text.size() - n + 1;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(word.front());
    const __m128i last = _mm_set1_epi8(word.back());
    for (; i + 16 <= places; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + n - 1));
        auto hits =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        for (; hits != 0; hits &= hits - 1) {
            if (std::memcmp(at + i + std::countr_zero(hits) + 1, rest, std::size_t(n - 2)) == 0)
                return true;
        }
    }
#endif
    for (; i < places; ++i) {
        if (at[i] == word.front() && at[i + n - 1] == word.back() &&
            std::memcmp(at + i + 1, rest, std::size_t(n - 2)) == 0)
            return true;
    }
    return false;
}

} // namespace SearchText
