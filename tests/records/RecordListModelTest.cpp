/*
 * Tests RecordListModel, a Qt item model that keeps address records sorted by field 1 under a
 * collator, with field k shown in column k-1. Renamed, copied and imported records are expected to
 * land where one-by-one insertion would put them. Single changes must move one row with rowsMoved
 * rather than resetting or reordering the model. Unnamed records appended as new ones stay at the
 * end, while a name cleared by editing sorts with the file's unnamed records at the front.
 * QAbstractItemModelTester watches the models in the fixture and the table test and stops the test
 * at the first inconsistency.
 */
#include "records/RecordListModel.h"
#include "records/FieldCatalog.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

namespace {

// Each row is shown as field 1, plus "/" and field 2 when that is set, so expected lists show both
// the sort key and which record it came from.
QStringList names(const RecordListModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.record(row).field(1) +
                      (model.record(row).field(2).isEmpty() ? "" : "/" + model.record(row).field(2)));
    return result;
}

struct ModelFixture : ::testing::Test
{
    RecordListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    // The German locale sorts umlauts beside their base letters, as in Ärger right after Adler.
    ModelFixture() { model.setCollator(QCollator(QLocale(QLocale::German, QLocale::Germany))); }
};

} // namespace

TEST_F(ModelFixture, SortsByNameInGermanCollationKeepingFileOrderForEqualNames)
{
    // The lowercase müller rows come before Müller/1, and the two müller rows keep their file
    // order 2 then 3.
    model.setRecords({person("Zander"), person("Özdemir"), person("müller", "2"), person("Adler"),
                      person("Müller", "1"), person("müller", "3"), person("Ärger")});
    EXPECT_EQ(names(model), QStringList({"Adler", "Ärger", "müller/2", "müller/3", "Müller/1", "Özdemir", "Zander"}));
}

TEST_F(ModelFixture, ShowsFieldKInColumnKWithConfiguredCaptions)
{
    model.setRecords({person("Adler", "Zoe", {{30, "frei"}})});
    model.setCaptions({"Name", "Vorname"});
    // Captions cover only the first two of the 30 columns; the rest show empty headers.
    EXPECT_EQ(model.columnCount(), 30);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Zoe"));
    EXPECT_EQ(model.data(model.index(0, 29)).toString(), QStringLiteral("frei"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QString());

    // A value of millions of characters shows its start; the record keeps it whole.
    const QString huge(2'000'000, u'x');
    model.setRecords({person(huge)});
    const QString shown = model.data(model.index(0, 0)).toString();
    // Display text is cut to the first 1000 characters plus an ellipsis, and the tooltip shows the
    // same cut text.
    EXPECT_EQ(shown, huge.first(1000) + u'…');
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), shown);
    EXPECT_EQ(model.record(0).field(1), huge);
    model.setRecords({person(QString(1000, u'y'))});
    // Exactly 1000 characters are shown whole, with no ellipsis.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString(1000, u'y'));
}

TEST_F(ModelFixture, ARenamedRecordMovesAloneToItsPlace)
{
    model.setRecords({person("Adler"), person("Becker"), person("Krause"), person("Schulz")});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

    // setField returns the record's new row: Meyer among Becker, Krause and Schulz lands at row 2.
    EXPECT_EQ(model.setField(0, Field::NachnameFirma, "Meyer"), 2);
    EXPECT_EQ(names(model), QStringList({"Becker", "Krause", "Meyer", "Schulz"}));
    EXPECT_EQ(model.setField(3, Field::NachnameFirma, "Albers"), 0);
    EXPECT_EQ(names(model), QStringList({"Albers", "Becker", "Krause", "Meyer"}));
    EXPECT_EQ(model.setField(2, Field::Vorname, "Eva"), 2); // another field never moves the row
    // Setting a name to its current value keeps the row; neither this nor the Vorname change adds
    // a move, so only the two renames above are counted.
    EXPECT_EQ(model.setField(1, Field::NachnameFirma, "Becker"), 1);

    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ModelFixture, NewEmptyRecordsStayLastAndCopiesJoinTheirName)
{
    model.setRecords({person("Adler"), person("Schulz")});
    // A new empty record goes to the end and returns row 2.
    EXPECT_EQ(model.appendRecord(AddressRecord()), 2);
    // A copy named like an existing record lands right after it.
    EXPECT_EQ(model.insertRecord(person("Adler", "Kopie")), 1);
    EXPECT_EQ(names(model), QStringList({"Adler", "Adler/Kopie", "Schulz", ""}));
    EXPECT_EQ(model.insertRecord(AddressRecord()), 4); // an unnamed copy stays last
    // Removing a row leaves 4 of the 5.
    model.removeRecord(0);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ModelFixture, ManyRecordsAtOnceLandWhereOneByOneWouldPutThem)
{
    const QList<AddressRecord> existing = {person("Adler"), person("Becker"), person("Krause"), person("Schulz")};
    const QList<AddressRecord> batch = {person("Zander", "1"), person("Becker", "2"), person("Ämter", "3"),
                                        person("Becker", "4"), person("Aachen", "5")};
    RecordListModel oneByOne;
    oneByOne.setCollator(QCollator(QLocale(QLocale::German, QLocale::Germany)));
    oneByOne.setRecords(existing);
    // The row returned for the batch's last record is what insertRecords must return.
    int lastRow = -1;
    for (const AddressRecord& record : batch)
        lastRow = oneByOne.insertRecord(record);

    model.setRecords(existing);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // One model reset covers the whole batch, yet the order matches inserting each record in turn.
    EXPECT_EQ(model.insertRecords(batch), lastRow);
    EXPECT_EQ(names(model), names(oneByOne));
    EXPECT_EQ(resets.count(), 1);
    // An empty batch returns -1.
    EXPECT_EQ(model.insertRecords({}), -1);
}

TEST_F(ModelFixture, RenamedCopiedAndImportedRecordsLandInTheirSortedPlaceWhateverRowsTheListHolds)
{
    enum class Action
    {
        Rename, // row gets name
        Copy,   // row is copied
        Import, // batch is added at once
    };
    const struct
    {
        QStringList loaded;
        int newRecords; // appended unnamed, as "Neuer Datensatz" does
        Action action;
        int row;
        QString name;
        QStringList batch;
        QStringList expected;
        // Expected row of the renamed or copied record, or of the batch's last imported record.
        int landed;
    } cases[] = {
        {{"Alpha", "Beta"}, 1, Action::Rename, 0, "Alphaz", {}, {"Alphaz", "Beta", ""}, 0},
        {{"Alpha", "Beta"}, 1, Action::Rename, 0, "Bz", {}, {"Beta", "Bz", ""}, 1},
        {{"Alpha", "Beta", "Gamma"}, 1, Action::Rename, 0, "Zeta", {}, {"Beta", "Gamma", "Zeta", ""}, 2},
        {{"Alpha", "Beta", "Gamma"}, 2, Action::Rename, 2, "Aaron", {}, {"Aaron", "Alpha", "Beta", "", ""}, 0},
        {{"Alpha", "Beta", "Beta"}, 1, Action::Rename, 0, "Beta", {}, {"Beta", "Beta", "Beta", ""}, 2},
        {{"Adler", "Becker", "Krause"}, 0, Action::Rename, 0, "Meyer", {}, {"Becker", "Krause", "Meyer"}, 2},
        // The new record itself named, with another new one before or after it.
        {{"Alpha", "Gamma"}, 2, Action::Rename, 2, "Beta", {}, {"Alpha", "Beta", "Gamma", ""}, 1},
        {{"Alpha", "Gamma"}, 2, Action::Rename, 3, "Zeta", {}, {"Alpha", "Gamma", "Zeta", ""}, 2},
        {{}, 2, Action::Rename, 1, "Alpha", {}, {"Alpha", ""}, 0},
        // A cleared name joins the unnamed records of the file, which sort first.
        {{"", "Alpha", "Beta"}, 1, Action::Rename, 2, "", {}, {"", "", "Alpha", ""}, 1},
        {{"Alpha", "Beta", "Gamma"}, 1, Action::Copy, 2, {}, {}, {"Alpha", "Beta", "Gamma", "Gamma", ""}, 3},
        {{"Alpha", "Beta"}, 1, Action::Copy, 0, {}, {}, {"Alpha", "Alpha", "Beta", ""}, 1},
        {{"Alpha", "Beta"}, 0, Action::Copy, 1, {}, {}, {"Alpha", "Beta", "Beta"}, 2},
        {{"Alpha"}, 1, Action::Copy, 1, {}, {}, {"Alpha", "", ""}, 2}, // an unnamed copy stays last
        {{"Alpha", "Beta"}, 1, Action::Import, 0, {}, {"Delta", "Aaron"}, {"Aaron", "Alpha", "Beta", "Delta", ""}, 0},
        {{"Alpha", "Beta"}, 1, Action::Import, 0, {}, {"Delta", ""}, {"Alpha", "Beta", "Delta", "", ""}, 4},
    };
    // For example, {"", Alpha, Beta} plus one new record, with Beta cleared, lands at row 1: after
    // the loaded unnamed record and before Alpha, while the appended one stays last. Importing
    // {Delta, ""} reports row 4, because the unnamed record is the batch's last and goes to the
    // end.
    for (const auto& c : cases) {
        RecordListModel list;
        QAbstractItemModelTester checked(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        list.setCollator(QCollator(QLocale(QLocale::German, QLocale::Germany)));
        QList<AddressRecord> loaded;
        for (const QString& name : c.loaded)
            loaded.append(person(name));
        list.setRecords(loaded);
        for (int i = 0; i < c.newRecords; ++i)
            list.appendRecord(AddressRecord());
        // Names the case in failure messages: the loaded names, the new name and any batch.
        const std::string what =
            c.loaded.join(u',').toStdString() + " -> " + c.name.toStdString() + c.batch.join(u',').toStdString();

        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&list, &QAbstractItemModel::layoutChanged);
        int landed = -1;
        switch (c.action) {
        case Action::Rename:
            // The new unnamed records count as rows, so renaming row 3 of Alpha, Gamma and two new
            // records to Zeta lands at 2, ahead of the remaining new record.
            landed = list.setField(c.row, Field::NachnameFirma, c.name);
            break;
        case Action::Copy:
            // A copy of a named record goes after its equal name; a copy of an unnamed record
            // stays last.
            landed = list.insertRecord(list.record(c.row));
            break;
        case Action::Import: {
            QList<AddressRecord> batch;
            for (const QString& name : c.batch)
                batch.append(person(name));
            landed = list.insertRecords(batch);
            break;
        }
        }
        EXPECT_EQ(names(list), c.expected) << what;
        EXPECT_EQ(landed, c.landed) << what;
        // Import is left out because a batch resets the model once.
        if (c.action != Action::Import) {
            // One row moves; a big list is neither reset nor reordered.
            EXPECT_EQ(resets.count(), 0) << what;
            EXPECT_EQ(layouts.count(), 0) << what;
        }
    }
}
