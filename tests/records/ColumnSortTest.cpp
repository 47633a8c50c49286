/*
 * Tests ColumnSort's comparison of cell texts, its click state that toggles the sort order, and
 * RecordListModel's sorting by column, checked throughout by QAbstractItemModelTester. The model
 * test checks that a selection follows its record through a sort. It also checks that changing a
 * name field returns the model to name order and gives the record's new row.
 */
#include "records/ColumnSort.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

TEST(ColumnSort, ComparesNumbersByValueAndTextByCode)
{
    // sign is the expected sign of compare's result: -1, 0 or 1.
    struct Case
    {
        QString a, b;
        int sign;
    };
    // A leading number compares by value, so "9" < "10" and "10 Kinder" > "9". Comma or point acts
    // as a decimal separator, so "2,5" > "2.40". Other texts compare by character code, so
    // "Zander" < "adler" and "Ärger" > "Zander". An empty text comes first, and a number comes
    // before a letter.
    const Case cases[] = {
        {"", "a", -1},         {"a", "", 1},           {"", "", 0},
        {"9", "10", -1},       {"10 Kinder", "9", 1},  {"2,5", "2.40", 1},
        {"12345", "01234", 1}, {"3a", "3b", 0},        // equal leading numbers are equal
        {"Zander", "adler", -1},                       // character code: capitals first
        {"9", "A", -1},        {"1.2.3", "1.3", -1},   // at most one decimal separator
        {"Ärger", "Zander", 1},
    };
    for (const Case& c : cases) {
        const int result = ColumnSort::compare(c.a, c.b);
        // Only the sign of compare's result is checked, not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
    }
}

TEST(ColumnSort, ClicksAlternateOnOneColumnAndRestartOnAnother)
{
    // The state remembers the column clicked last: a repeated click flips the order, and another
    // column starts again with ascending.
    ColumnSort::ClickState state;
    EXPECT_EQ(state.click(3), Qt::AscendingOrder);
    EXPECT_EQ(state.click(3), Qt::DescendingOrder);
    EXPECT_EQ(state.click(3), Qt::AscendingOrder);
    EXPECT_EQ(state.click(4), Qt::AscendingOrder);
    EXPECT_EQ(state.click(3), Qt::AscendingOrder);
}

TEST(ColumnSort, ModelKeepsTheSelectionAndReturnsToNameOrderOnRename)
{
    RecordListModel model;
    // Fatal mode aborts at the first breach of the model contract during resets and row moves.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<AddressRecord> records;
    for (const auto& [name, plz] : {std::pair{"Adler", "50667"}, {"Becker", "10115"}, {"Krause", "80331"}})
        records.append(record({{Field::NachnameFirma, name}, {Field::PLZ, plz}}));
    model.setRecords(records);
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Field numbers count from 1 and columns from 0. By PLZ descending the order is Krause 80331,
    // Adler 50667, Becker 10115.
    model.sortByColumn(Field::PLZ - 1, Qt::DescendingOrder);
    EXPECT_FALSE(model.sortedByName());
    EXPECT_EQ(model.record(0).field(1), QStringLiteral("Krause"));
    EXPECT_EQ(model.record(2).field(1), QStringLiteral("Becker"));
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows().first().row(), 1); // Adler went along

    // setField returns the changed record's new row: by name, Zimmer comes after Adler and Krause,
    // so row 2.
    EXPECT_EQ(model.setField(2, Field::NachnameFirma, "Zimmer"), 2); // the renamed Becker, now last by name
    EXPECT_TRUE(model.sortedByName());
    EXPECT_EQ(model.record(0).field(1), QStringLiteral("Adler"));
    EXPECT_EQ(model.record(1).field(1), QStringLiteral("Krause"));
    EXPECT_EQ(selection.selectedRows().first().row(), 0);
}
