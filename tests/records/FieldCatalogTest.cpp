/*
 * Checks the field catalog's reading and writing of flag text and its field descriptions, and
 * CaptionList's splitting of a bar-separated caption string into a fixed number of items.
 */
#include "records/CaptionList.h"
#include "records/FieldCatalog.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(FieldCatalog, FlagsReadOnlyALoneX)
{
    const std::pair<QString, bool> cases[] = {
        {"x", true}, {"X", true}, {"", false}, {" x", false}, {"ja", false}, {"xx", false},
    };
    // Only a single x in either case counts as set; a leading space or a second letter does not,
    // and a cleared flag is written as empty text.
    for (const auto& [text, set] : cases)
        EXPECT_EQ(Field::isFlagSet(text), set) << text.toStdString();
    EXPECT_EQ(Field::flagText(true), QStringLiteral("x"));
    EXPECT_EQ(Field::flagText(false), QString());
}

TEST(FieldCatalog, DescribesEveryField)
{
    EXPECT_EQ(Field::describe(1).editorName, QStringLiteral("EditNachnameFirma"));
    EXPECT_EQ(Field::describe(14).kind, Field::Kind::Date);
    EXPECT_EQ(Field::describe(19).caption, QStringLiteral("J-Tag in Check deakt."));
    EXPECT_EQ(Field::describe(21).kind, Field::Kind::Flag);
    EXPECT_EQ(Field::describe(22).label, QStringLiteral("Feld 22:"));
    EXPECT_EQ(Field::describe(30).caption, QStringLiteral("30"));
    EXPECT_EQ(Field::describe(30).editorName, QStringLiteral("EditFeld30"));
    // Every field from 1 to 30 has a description carrying its own number.
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(Field::describe(n).number, n);
}

TEST(CaptionList, ItemKIsTheTextBeforeTheKthBar)
{
    // Each item ends at a bar, and the list is padded with empty items to the requested 16.
    const QStringList two = CaptionList::items(u"Name|Vorname|", 16);
    ASSERT_EQ(two.size(), 16);
    EXPECT_EQ(two[0], QStringLiteral("Name"));
    EXPECT_EQ(two[1], QStringLiteral("Vorname"));
    EXPECT_TRUE(two[2].isEmpty() && two[15].isEmpty());

    EXPECT_EQ(CaptionList::item(u"a|b", 2), QString()); // text after the last bar is no item
    EXPECT_EQ(CaptionList::item(u"|b|", 1), QString());
    EXPECT_EQ(CaptionList::item(u"|b|", 2), QStringLiteral("b"));
    // join ends every item, the last included, with a bar, the form item() reads.
    EXPECT_EQ(CaptionList::join({"a", "", "c"}), QStringLiteral("a||c|"));
}
