#include "AddressRecord.h"

#include "RecordLineFormat.h"
#include "SearchText.h"
#include "platform/Windows1252.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

// std::popcount becomes a library call on the baseline x86-64 that Debian builds for; these few
// instructions are what every field access counts with.
constexpr int bitCount(quint32 v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return int((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
static_assert(bitCount(0) == 0 && bitCount(1) == 1 && bitCount(0x3FFFFFFFu) == 30 && bitCount(0xFFFFFFFFu) == 32);

} // namespace

// The header, the search text (first, so that a search reads it from the header's cache line on), then
// for each set field where it ends (16 bits each, or 32 when the characters do not fit in 16), the
// characters of the set fields one after the other and the bytes beyond field 30. Where each part lies
// follows from the header's sizes alone, so equal records have equal content bytes.
struct AddressRecord::Block
{
    static constexpr quint32 kFieldBits = (1u << kFieldCount) - 1;
    static constexpr quint32 kWideEnds = 1u << 31;

    std::atomic<int> ref;
    quint32 mask;   // bit n - 1: field n is not empty; kWideEnds: the ends take 32 bits
    quint32 chars;  // UTF-16 units of all fields
    quint32 beyond; // bytes of the fields beyond 30
    quint32 search; // bytes of the search text; 0 until made (a made one is never empty)

    // The ends start at a multiple of 4 after the search text.
    static qsizetype searchSpace(quint32 searchSize) { return (qsizetype(searchSize) + 3) & ~qsizetype(3); }

    int setFields() const { return bitCount(mask & kFieldBits); }
    bool wide() const { return mask & kWideEnds; }
    qsizetype endsSize() const { return qsizetype(setFields()) * (wide() ? 4 : 2); }
    const char* searchBytes() const { return reinterpret_cast<const char*>(this + 1); }
    const char* base() const { return searchBytes() + searchSpace(search); }
    char* base() { return const_cast<char*>(std::as_const(*this).base()); }
    const char16_t* characters() const { return reinterpret_cast<const char16_t*>(base() + endsSize()); }
    const char* beyondBytes() const { return reinterpret_cast<const char*>(characters() + chars); }
    // The bytes from base() on that make the record's content (the search text is derived).
    qsizetype contentSize() const { return endsSize() + qsizetype(chars) * 2 + beyond; }

    quint32 end(int index) const
    {
        if (wide()) {
            quint32 value;
            std::memcpy(&value, base() + index * 4, 4);
            return value;
        }
        quint16 value;
        std::memcpy(&value, base() + index * 2, 2);
        return value;
    }

    static Block* allocate(qsizetype bytesAfterHeader)
    {
        void* memory = std::malloc(sizeof(Block) + std::size_t(bytesAfterHeader));
        if (!memory)
            throw std::bad_alloc();
        return new (memory) Block{{1}, 0, 0, 0, 0};
    }
    static void release(Block* block)
    {
        if (block && block->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block->~Block();
            std::free(block);
        }
    }
};

static_assert(AddressRecord::kFieldCount < 31, "the field mask leaves bit 31 for the width of the ends");

namespace {

quint32 checkedSize(qsizetype size)
{
    if (size > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::length_error("address record larger than 4 GiB");
    return quint32(size);
}

} // namespace

// Fields as text, or as Windows-1252 bytes decoded straight into the block (one character a byte).
template <typename View>
AddressRecord::Block* AddressRecord::build(std::span<const View> fields, QByteArrayView beyond, qsizetype searchSize)
{
    const qsizetype count = std::min<qsizetype>(qsizetype(fields.size()), kFieldCount);
    quint32 mask = 0;
    qsizetype chars = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!fields[i].isEmpty()) {
            mask |= 1u << i;
            chars += fields[i].size();
        }
    }
    if (mask == 0 && beyond.isEmpty() && searchSize == 0)
        return nullptr;
    const quint32 charCount = checkedSize(chars);
    if (charCount > std::numeric_limits<quint16>::max())
        mask |= Block::kWideEnds;
    const qsizetype endWidth = (mask & Block::kWideEnds) ? 4 : 2;
    const qsizetype endsSize = bitCount(mask & Block::kFieldBits) * endWidth;
    const quint32 searchBytes = checkedSize(searchSize);
    Block* block = Block::allocate(Block::searchSpace(searchBytes) + endsSize + chars * 2 + beyond.size());
    block->mask = mask;
    block->chars = charCount;
    block->beyond = checkedSize(beyond.size());
    block->search = searchBytes;

    char* ends = block->base();
    auto* characters = reinterpret_cast<char16_t*>(ends + endsSize);
    quint32 end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const View field = fields[i];
        if (field.isEmpty())
            continue;
        if constexpr (std::is_same_v<View, QByteArrayView>)
            Windows1252::decodeInto(field, reinterpret_cast<QChar*>(characters + end));
        else
            std::memcpy(characters + end, field.utf16(), std::size_t(field.size()) * 2);
        end += quint32(field.size());
        if (endWidth == 4) {
            std::memcpy(ends, &end, 4);
        } else {
            const quint16 narrow = quint16(end);
            std::memcpy(ends, &narrow, 2);
        }
        ends += endWidth;
    }
    if (!beyond.isEmpty())
        std::memcpy(characters + chars, beyond.data(), std::size_t(beyond.size()));
    return block;
}

namespace {

std::array<QStringView, AddressRecord::kFieldCount> viewsOf(const QStringList& fields)
{
    std::array<QStringView, AddressRecord::kFieldCount> views;
    for (qsizetype i = 0; i < std::min<qsizetype>(fields.size(), AddressRecord::kFieldCount); ++i)
        views[std::size_t(i)] = fields[i];
    return views;
}

} // namespace

AddressRecord::AddressRecord(const QStringList& fields, QByteArrayView beyond)
    : d(build(std::span<const QStringView>(viewsOf(fields)), beyond, 0))
{
    Q_ASSERT(fields.size() <= kFieldCount);
}

AddressRecord::AddressRecord(std::span<const QStringView> fields, QByteArrayView beyond) : d(build(fields, beyond, 0))
{
    Q_ASSERT(fields.size() <= std::size_t(kFieldCount));
}

AddressRecord AddressRecord::fromWindows1252(std::span<const QByteArrayView> fields, QByteArrayView beyond,
                                             WithSearchText search)
{
    Q_ASSERT(fields.size() <= std::size_t(kFieldCount));
    if (search == WithSearchText::No)
        return AddressRecord(build(fields, beyond, 0));
    Block* const block = build(fields, beyond, SearchText::size(fields, beyond));
    SearchText::write(fields, beyond, const_cast<char*>(block->searchBytes()));
    return AddressRecord(block);
}

AddressRecord::AddressRecord(const AddressRecord& other) noexcept : d(other.d)
{
    if (d)
        d->ref.fetch_add(1, std::memory_order_relaxed);
}

AddressRecord& AddressRecord::operator=(const AddressRecord& other) noexcept
{
    AddressRecord copy(other);
    std::swap(d, copy.d);
    return *this;
}

AddressRecord::~AddressRecord()
{
    Block::release(d);
}

QString AddressRecord::field(int number) const
{
    if (number <= kFieldCount)
        return fieldView(number).toString();
    // Read from the kept bytes on demand: nothing but tests and tools asks for these.
    const QByteArrayView beyond = fieldsBeyond();
    if (beyond.isEmpty())
        return {};
    RecordLineFormat::FieldCursor cursor(beyond.sliced(1), beyond.front());
    QByteArrayView value;
    for (int n = kFieldCount + 1; cursor.next(value); ++n) {
        if (n == number)
            return Windows1252::decode(value);
    }
    return {};
}

QStringView AddressRecord::fieldView(int number) const
{
    if (!d || number < 1 || number > kFieldCount)
        return {};
    const quint32 bit = 1u << (number - 1);
    if (!(d->mask & bit))
        return {};
    const int index = bitCount(d->mask & (bit - 1));
    const quint32 begin = index > 0 ? d->end(index - 1) : 0;
    return QStringView(d->characters() + begin, qsizetype(d->end(index) - begin));
}

std::array<QStringView, AddressRecord::kFieldCount> AddressRecord::fieldViews() const
{
    std::array<QStringView, kFieldCount> views{};
    if (!d)
        return views;
    // One walk along the ends: the set fields lie one after the other.
    const char16_t* characters = d->characters();
    quint32 begin = 0;
    int index = 0;
    for (std::size_t n = 0; n < views.size(); ++n) {
        if (!(d->mask & (1u << n)))
            continue;
        const quint32 end = d->end(index++);
        views[n] = QStringView(characters + begin, qsizetype(end - begin));
        begin = end;
    }
    return views;
}

void AddressRecord::setField(int number, const QString& value)
{
    if (number < 1 || number > kFieldCount || fieldView(number) == value)
        return;
    std::array<QStringView, kFieldCount> views = fieldViews();
    views[std::size_t(number - 1)] = value;
    // The value may lie in this very block: the new one is built before the old one goes.
    Block* const old = d;
    d = build(std::span<const QStringView>(views), fieldsBeyond(), 0);
    Block::release(old);
}

qsizetype AddressRecord::storedFieldCount() const
{
    const QByteArrayView beyond = fieldsBeyond();
    if (beyond.isEmpty())
        return kFieldCount;
    RecordLineFormat::FieldCursor cursor(beyond.sliced(1), beyond.front());
    qsizetype count = kFieldCount;
    for (QByteArrayView value; cursor.next(value);)
        ++count;
    return count;
}

QStringList AddressRecord::fields() const
{
    QStringList all;
    all.reserve(kFieldCount);
    for (int n = 1; n <= kFieldCount; ++n)
        all.append(fieldView(n).toString());
    return all;
}

QByteArrayView AddressRecord::fieldsBeyond() const
{
    return d ? QByteArrayView(d->beyondBytes(), d->beyond) : QByteArrayView();
}

QString AddressRecord::mailAddresses() const
{
    const QString privateMail = field(9);
    const QString businessMail = field(13);
    return !privateMail.isEmpty() && !businessMail.isEmpty() ? privateMail + u',' + businessMail
                                                             : privateMail + businessMail;
}

QByteArrayView AddressRecord::searchText() const
{
    if (d && d->search != 0)
        return QByteArrayView(d->searchBytes(), d->search);
    const qsizetype size = SearchText::size(*this);
    Q_ASSERT(size > 0);
    if (d && d->ref.load(std::memory_order_acquire) == 1) {
        // Grown in place and the content moved up behind the text: a record of a huge field is not held
        // twice on the way (the block holds plain data, so moving its bytes moves it).
        const qsizetype content = d->contentSize();
        const qsizetype space = Block::searchSpace(checkedSize(size));
        auto* grown =
            static_cast<Block*>(std::realloc(static_cast<void*>(d), sizeof(Block) + std::size_t(space + content)));
        if (!grown)
            throw std::bad_alloc();
        char* const start = reinterpret_cast<char*>(grown + 1);
        std::memmove(start + space, start, std::size_t(content));
        grown->search = quint32(size);
        d = grown;
        SearchText::write(*this, start);
    } else {
        const std::array<QStringView, kFieldCount> views = fieldViews();
        // Copies that share the block keep theirs; this record gets one with room for the text.
        Block* const block = build(std::span<const QStringView>(views), fieldsBeyond(), size);
        SearchText::write(*this, const_cast<char*>(block->searchBytes()));
        Block::release(std::exchange(d, block));
    }
    return QByteArrayView(d->searchBytes(), d->search);
}

bool AddressRecord::operator==(const AddressRecord& other) const
{
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return (d ? d : other.d)->mask == 0 && (d ? d : other.d)->beyond == 0;
    return d->mask == other.d->mask && d->chars == other.d->chars && d->beyond == other.d->beyond &&
           std::memcmp(d->base(), other.d->base(), std::size_t(d->contentSize())) == 0;
}
