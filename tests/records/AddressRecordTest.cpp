#include "records/AddressRecord.h"
#include "records/SearchText.h"

#include "support/QtPrinters.h"

#include <random>

#include <gtest/gtest.h>

namespace {

// Fields 1 to 30 of record, each compared with what was put in.
void expectFields(const AddressRecord& record, const QStringList& expected, const char* where)
{
    for (int n = 1; n <= AddressRecord::kFieldCount; ++n) {
        EXPECT_EQ(record.field(n), expected.value(n - 1)) << where << ", field " << n;
        EXPECT_EQ(record.fieldView(n), QStringView(expected.value(n - 1))) << where << ", field " << n;
    }
}

} // namespace

TEST(AddressRecord, HoldsEveryShapeOfFields)
{
    const QString huge(70'000, u'ä'); // more characters than 16-bit ends can count
    const struct
    {
        const char* name;
        QStringList fields;
        QByteArray beyond;
    } cases[] = {
        {"empty", {}, {}},
        {"first and last",
         {"Berg", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
          {},     {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "dreißig"},
         {}},
        {"gaps", {{}, "Anna", {}, "12345", {}, {}, {}, {}, "a@b.de"}, {}},
        {"only beyond", {}, "|31|32"},
        {"long field among short", {"Berg", huge, "x", {}, "Köln"}, "|€"},
    };
    for (const auto& c : cases) {
        const AddressRecord record(c.fields, c.beyond);
        expectFields(record, c.fields, c.name);
        EXPECT_EQ(record.fieldsBeyond(), QByteArrayView(c.beyond)) << c.name;
        EXPECT_EQ(record.fields(), [&] {
            QStringList all = c.fields;
            all.resize(AddressRecord::kFieldCount);
            return all;
        }()) << c.name;

        // Making the search text, in the record's own block or in a new one for a shared block, keeps
        // every field.
        AddressRecord searched = record;
        const AddressRecord sharing = searched;
        EXPECT_EQ(searched.searchText(), QByteArrayView(SearchText::of(record))) << c.name;
        AddressRecord alone(c.fields, c.beyond);
        EXPECT_EQ(alone.searchText(), QByteArrayView(SearchText::of(record))) << c.name;
        expectFields(searched, c.fields, c.name);
        expectFields(alone, c.fields, c.name);
        EXPECT_EQ(alone.fieldsBeyond(), QByteArrayView(c.beyond)) << c.name;
        EXPECT_TRUE(alone == record && searched == sharing) << c.name;

        // Built field by field, the record is the same as when built at once.
        AddressRecord stepwise(QStringList(), c.beyond);
        for (int n = AddressRecord::kFieldCount; n >= 1; --n)
            stepwise.setField(n, c.fields.value(n - 1));
        EXPECT_TRUE(stepwise == record) << c.name;
    }
}

TEST(AddressRecord, ChangesLeaveCopiesAndCompareByContent)
{
    AddressRecord original(QStringList{"Berg", "Anna"});
    const AddressRecord copy = original;
    original.setField(2, "Anne");
    EXPECT_EQ(copy.field(2), QStringLiteral("Anna"));
    EXPECT_EQ(original.field(2), QStringLiteral("Anne"));
    EXPECT_FALSE(copy == original);

    // A value taken from the record itself survives the record's change.
    original.setField(3, original.field(1));
    original.setField(4, original.fieldView(2).toString());
    EXPECT_EQ(original.field(3), QStringLiteral("Berg"));
    EXPECT_EQ(original.field(4), QStringLiteral("Anne"));

    // Emptying every field gives the empty record, and the search text is no part of the content.
    AddressRecord emptied = copy;
    emptied.setField(1, {});
    emptied.setField(2, {});
    EXPECT_TRUE(emptied == AddressRecord());
    const AddressRecord searched = copy;
    EXPECT_FALSE(searched.searchText().isEmpty());
    EXPECT_TRUE(searched == copy);
    EXPECT_TRUE(AddressRecord().searchText() == QByteArrayView(SearchText::of(AddressRecord())));
}

TEST(AddressRecord, SearchTextFollowsChanges)
{
    AddressRecord record(QStringList{"Öztürk", "Ayşe"}, "|Extra");
    const QByteArray before = record.searchText().toByteArray();
    EXPECT_EQ(before, SearchText::of(record));
    const QByteArray oeztuerk = *SearchText::word("ÖZTÜRK");
    EXPECT_TRUE(before.contains(oeztuerk));
    EXPECT_TRUE(before.contains("extra"));
    const AddressRecord copy = record;
    record.setField(1, "Yılmaz");
    EXPECT_FALSE(record.searchText().contains(oeztuerk));
    EXPECT_EQ(copy.searchText(), QByteArrayView(before));
}

TEST(AddressRecord, ReadsWindows1252BytesAsTheirCharacters)
{
    const QByteArrayView bytes[] = {"\x80uro", {}, "Gr\xfc\xdf", "\x81\x9d"};
    const AddressRecord record = AddressRecord::fromWindows1252(bytes, "|\xe4");
    EXPECT_TRUE(
        record ==
        AddressRecord(QStringList{QStringLiteral("€uro"), {}, QStringLiteral("Grüß"), QStringLiteral("\u0081\u009d")},
                      "|\xe4"));
    EXPECT_EQ(record.field(31), QStringLiteral("ä"));
}

TEST(AddressRecord, SearchTextSeparatesEveryFieldBeyondThirty)
{
    const auto bytes = [](auto& literal) { return QByteArray(literal, sizeof literal - 1); };
    const QByteArray thirtyEmpty(AddressRecord::kFieldCount, '\0');
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"|31|32", bytes("31\0"
                         "32\0")},
        {"|", bytes("\0")},
        {"||X|", bytes("\0x\0\0")},
        {"|\"a|B\"|c", bytes("a|b\0c\0")},
        {";\"x\"y;z", bytes("x\0z\0")}, // kept with another separator; text after a closing quote is dropped
    };
    for (const auto& [beyond, folded] : cases)
        EXPECT_EQ(AddressRecord(QStringList(), beyond).searchText(), QByteArrayView(thirtyEmpty + folded))
            << beyond.toStdString();
}

// The quick search must find exactly what QByteArrayView::contains finds: at the start and the very end
// of a text, across every block boundary, with NUL bytes between the fields.
TEST(SearchText, FindsAWordExactlyWhereQtWould)
{
    std::mt19937 random(7);
    const QByteArray alphabet("ab\0c", 4);
    const auto text = [&](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& b : bytes)
            b = alphabet[qsizetype(random() % quint32(alphabet.size()))];
        return bytes;
    };
    for (int round = 0; round < 4000; ++round) {
        const QByteArray haystack = text(qsizetype(random() % 70));
        // Half the words are cut from the text itself, so matches at every place occur.
        QByteArray word = text(qsizetype(random() % 6));
        if (round % 2 && !haystack.isEmpty()) {
            const qsizetype from = qsizetype(random() % quint32(haystack.size()));
            word = haystack.mid(from, qsizetype(random() % 20));
        }
        ASSERT_EQ(SearchText::contains(haystack, word), QByteArrayView(haystack).contains(word))
            << haystack.toHex().toStdString() << " / " << word.toHex().toStdString();
    }
}
