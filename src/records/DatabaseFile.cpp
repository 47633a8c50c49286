#include "DatabaseFile.h"

#include "FieldCatalog.h"
#include "RecordLineFormat.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <iterator>
#include <thread>

namespace DatabaseFile {

namespace {

template <typename At> bool startsWithOldCaptions(qsizetype count, At at)
{
    if (count < qsizetype(std::size(Field::kOldHeaderCaptions)))
        return false;
    for (std::size_t i = 0; i < std::size(Field::kOldHeaderCaptions); ++i) {
        // Sizes first: every line of the file comes through here, and hardly any is a header.
        const QStringView caption(Field::kOldHeaderCaptions[i]);
        if (at(qsizetype(i)).size() != caption.size() || at(qsizetype(i)) != caption)
            return false;
    }
    return true;
}

// What the lines of one part of a file gave.
struct Part
{
    QList<AddressRecord> records;
    bool oldFormatLoaded = false;
    bool anyRecord = false;
    bool emptyRow = false;
};

Part parseLines(QByteArrayView bytes, QChar separator, const Selection& selection)
{
    const FieldMask wanted = selection.fields;
    // Fields after the last one wanted are not even looked for; the old captions lie before any of them.
    const std::size_t fieldsRead =
        wanted == kAllFields
            ? AddressRecord::kFieldCount
            : std::max<std::size_t>(std::size(Field::kOldHeaderCaptions), std::size_t(32 - std::countl_zero(wanted)));
    Part part;
    // Read straight from the bytes: the first 30 fields of a line are decoded into the record itself, and a
    // field beyond 30 is never decoded.
    const std::optional<char> separatorByte = Windows1252::byteOf(separator);
    std::array<QByteArrayView, AddressRecord::kFieldCount> fields;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    // A lone CR ends a line as well: left in a field it could never be written back, and the editors
    // cannot show it. The next of each break is looked up once, so a file without CR is not rescanned.
    qsizetype nextLf = -2;
    qsizetype nextCr = -2;
    const auto next = [&](qsizetype& cached, char c) {
        if (cached != -1 && cached < start)
            cached = bytes.indexOf(c, start);
        return cached < 0 ? size : cached;
    };
    while (start < size) {
        const qsizetype end = std::min(next(nextLf, '\n'), next(nextCr, '\r'));
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = end + (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);

        RecordLineFormat::FieldCursor cursor(line, separatorByte);
        std::size_t count = 0;
        for (QByteArrayView field; count < fieldsRead && cursor.next(field); ++count)
            fields[count] = field;
        // A row from an empty line still counts for the "empty list" test, but is no record.
        if (count == 1 && fields[0].isEmpty()) {
            part.emptyRow = true;
            continue;
        }
        const std::span<const QByteArrayView> read(fields.data(), count);
        // The old captions are ASCII, which Latin-1 and Windows-1252 read alike.
        if (startsWithOldCaptions(qsizetype(count),
                                  [&](qsizetype i) { return QLatin1StringView(read[std::size_t(i)]); })) {
            part.oldFormatLoaded = true;
            continue;
        }
        part.anyRecord = true;
        if (selection.rows && !selection.rows(read))
            continue;
        if (wanted != kAllFields) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!(wanted & (FieldMask(1) << i)))
                    fields[i] = {};
            }
            part.records.append(AddressRecord::fromWindows1252(read));
            continue;
        }
        const QByteArrayView beyond = cursor.position() >= 0 ? line.sliced(cursor.position() - 1) : QByteArrayView();
        part.records.append(AddressRecord::fromWindows1252(read, beyond,
                                                           selection.searchTexts ? AddressRecord::WithSearchText::Yes
                                                                                 : AddressRecord::WithSearchText::No));
    }
    return part;
}

} // namespace

Content parse(QByteArrayView bytes, QChar separator, const Selection& selection)
{
    // A big file is read in two halves at once, split just after a line feed, where a line always ends.
    constexpr qsizetype kHalvedFrom = 1 << 20;
    qsizetype middle = bytes.size();
    if (bytes.size() >= kHalvedFrom) {
        const qsizetype lineFeed = bytes.indexOf('\n', bytes.size() / 2);
        middle = lineFeed < 0 ? bytes.size() : lineFeed + 1;
    }
    Part second;
    std::exception_ptr secondFailed;
    std::thread secondHalf;
    if (middle < bytes.size()) {
        secondHalf = std::thread([&] {
            try {
                second = parseLines(bytes.sliced(middle), separator, selection);
            } catch (...) {
                secondFailed = std::current_exception();
            }
        });
    }
    Part first;
    try {
        first = parseLines(bytes.first(middle), separator, selection);
    } catch (...) {
        if (secondHalf.joinable())
            secondHalf.join();
        throw;
    }
    if (secondHalf.joinable())
        secondHalf.join();
    if (secondFailed)
        std::rethrow_exception(secondFailed);

    Content content;
    content.records = std::move(first.records);
    content.records.append(std::move(second.records));
    content.oldFormatLoaded = first.oldFormatLoaded || second.oldFormatLoaded;
    content.wasEmpty = !first.anyRecord && !second.anyRecord && !first.emptyRow && !second.emptyRow;
    return content;
}

namespace {

// True when the fields beyond 30 cannot go back into the line as the bytes they were read as: they came
// with another separator and are written anew.
bool beyondRewritten(const AddressRecord& record, std::optional<char> separator)
{
    const QByteArrayView beyond = record.fieldsBeyond();
    return !beyond.isEmpty() && (!separator || beyond.front() != *separator);
}

QString refusal(const AddressRecord& record, int number, QStringView value, RecordLineFormat::Obstacle obstacle,
                QChar separator)
{
    const QString field =
        number <= AddressRecord::kFieldCount ? Field::describe(number).caption : QStringLiteral("Feld %1").arg(number);
    const QString name = record.field(Field::NachnameFirma);
    const QString which = number == Field::NachnameFirma ? QString()
                          : name.isEmpty()               ? QStringLiteral(" (Datensatz ohne Namen)")
                                                         : QStringLiteral(" (Datensatz \"%1\")").arg(name);
    return QStringLiteral("Der Text \"%1\" im Feld \"%2\"%3 kann in der Datenbank-Datei nicht gespeichert "
                          "werden: %4.")
        .arg(value, field, which, RecordLineFormat::describe(obstacle, separator));
}

// Why record cannot be stored, or empty when it can.
QString unstorable(const AddressRecord& record, QChar separator)
{
    if (startsWithOldCaptions(AddressRecord::kFieldCount, [&](qsizetype i) { return record.fieldView(int(i) + 1); }))
        return QStringLiteral("Der Datensatz \"%1\" kann nicht gespeichert werden: Mit \"%2\", \"%3\", \"%4\" und "
                              "\"%5\" in den nächsten Feldern sähe er aus wie die Überschriftzeile einer älteren "
                              "Programmversion und wäre beim nächsten Laden verschwunden.")
            .arg(record.field(1), record.field(2), record.field(3), record.field(4), record.field(5));
    for (int number = 1; number <= AddressRecord::kFieldCount; ++number) {
        const QStringView value = record.fieldView(number);
        if (const auto obstacle = RecordLineFormat::obstacle(value, separator);
            obstacle != RecordLineFormat::Obstacle::None)
            return refusal(record, number, value, obstacle, separator);
    }
    // Bytes written back as they were read always read back alike; fields written anew must pass the test.
    if (!beyondRewritten(record, Windows1252::byteOf(separator)))
        return {};
    const QByteArrayView beyond = record.fieldsBeyond();
    RecordLineFormat::FieldCursor cursor(QByteArrayView(beyond).sliced(1), beyond.front());
    int number = AddressRecord::kFieldCount;
    for (QByteArrayView field; cursor.next(field);) {
        const QString value = Windows1252::decode(field);
        if (const auto obstacle = RecordLineFormat::obstacle(value, separator);
            obstacle != RecordLineFormat::Obstacle::None)
            return refusal(record, number + 1, value, obstacle, separator);
        ++number;
    }
    return {};
}

// The file as text, then encoded: for the rare list the byte writer below does not take.
QString serializeAsText(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes)
{
    QString text;
    for (const AddressRecord& r : records) {
        text += RecordLineFormat::formatLine(r, separator);
        text += u"\r\n";
    }
    if (!Windows1252::encode(text, bytes)) {
        bytes.clear();
        return QStringLiteral("Diese Zeichen kann die Datenbank-Datei nicht speichern: %1")
            .arg(Windows1252::unencodableCharacters(text));
    }
    return {};
}

} // namespace

namespace {

// One field as its line holds it, encoded, in quotes when it holds the separator, in a single pass over
// its characters. False, with out partly written, when the field needs the careful way: a character
// without a Windows-1252 byte, or anything unstorable() refuses.
bool writeField(QStringView value, char16_t separator, char*& out)
{
    char* const start = out;
    bool quote = false;
    bool holdsSeparator = false;
    for (const QChar character : value) {
        const char16_t c = character.unicode();
        holdsSeparator = holdsSeparator || c == separator;
        if (c < 0x80) {
            if (c == u'\n' || c == u'\r')
                return false;
            quote = quote || c == u'"';
            *out++ = char(c);
        } else if (const std::optional<char> byte = Windows1252::byteOf(character)) {
            *out++ = *byte;
        } else {
            return false;
        }
    }
    if (value.startsWith(u'"') || (quote && holdsSeparator))
        return false;
    if (holdsSeparator) {
        std::memmove(start + 1, start, std::size_t(out - start));
        *start = '"';
        ++out;
        *out++ = '"';
    }
    return true;
}

// The lines of all records, each read once; false at the first record that needs the careful way.
bool writeLines(const QList<AddressRecord>& records, QChar separator, char separatorByte, QByteArray& bytes)
{
    bytes.resize(records.size() * 128);
    qsizetype used = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // A big list lives all over the heap: its next records are asked for while this one is written.
        if (i + 4 < records.size())
            __builtin_prefetch(records[i + 4].storage());
        const AddressRecord& r = records[i];
        if (beyondRewritten(r, separatorByte))
            return false;
        const auto values = r.fieldViews();
        if (startsWithOldCaptions(AddressRecord::kFieldCount, [&](qsizetype n) { return values[std::size_t(n)]; }))
            return false;
        const QByteArrayView beyond = r.fieldsBeyond();
        // Room for the line with every field in quotes.
        qsizetype most = 3 * AddressRecord::kFieldCount + beyond.size() + 2;
        for (const QStringView value : values)
            most += value.size();
        if (bytes.size() - used < most)
            bytes.resize(std::max(used + most, bytes.size() * 2));
        char* at = bytes.data() + used;
        for (std::size_t n = 0; n < values.size(); ++n) {
            if (n > 0)
                *at++ = separatorByte;
            if (!writeField(values[n], separator.unicode(), at))
                return false;
        }
        at = std::copy(beyond.cbegin(), beyond.cend(), at);
        *at++ = '\r';
        *at++ = '\n';
        used = at - bytes.constData();
    }
    bytes.resize(used);
    return true;
}

} // namespace

QString serialize(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes)
{
    const std::optional<char> separatorByte = Windows1252::byteOf(separator);
    if (separatorByte && writeLines(records, separator, *separatorByte, bytes))
        return {};
    // The careful way finds what stopped the quick one and says so, or writes fields anew.
    bytes.clear();
    for (const AddressRecord& r : records) {
        // Written as it is, such a record would come back changed or not at all at the next load.
        if (QString reason = unstorable(r, separator); !reason.isEmpty())
            return reason;
    }
    return serializeAsText(records, separator, bytes);
}

bool write(const QString& path, const QList<AddressRecord>& records, QChar separator, QString* error)
{
    QByteArray bytes;
    const QString reason = serialize(records, separator, bytes);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    return TextFile::writeAtomically(path, bytes, error);
}

bool createEmpty(const QString& path, QString* error)
{
    return TextFile::writeAtomically(path, QByteArray(29, '|') + "\r\n", error);
}

} // namespace DatabaseFile
