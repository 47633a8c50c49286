/*
 * Tests the record search, URL template filling, link classification and address label helpers by
 * comparing each result with an expected value for a table of inputs. Records come from record()
 * with pairs of field number and value, and link targets are real files and a folder created in a
 * TempDataDir, so classify() sees what exists on disk.
 */
#include "dialogs/LinkTarget.h"
#include "dialogs/RecordSearch.h"
#include "dialogs/UrlTemplate.h"
#include "output/RecordTextBlock.h"
#include "records/FieldCatalog.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"
#include "support/TempDataDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

} // namespace

TEST(RecordSearch, WordsSplitAtSpacesOnly)
{
    // Outer whitespace of any kind is trimmed, as the tab and line break around the third case
    // show, but only spaces separate words. A text of nothing but spaces gives one empty word
    // rather than an empty list.
    const QList<std::pair<QString, QStringList>> cases = {
        {"anna", {"anna"}},
        {"  anna   berlin ", {"anna", "berlin"}},
        {"\tanna\tberlin\r\n", {"anna\tberlin"}}, // a tab inside does not separate
        {"   ", {""}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(RecordSearch::splitWords(text), words) << text.toStdString();
}

TEST(RecordSearch, EveryWordInSomeFieldWithoutRegardToCase)
{
    const QList<AddressRecord> records = {
        record({{1, "Müller"}, {2, "Anna"}, {5, "Berlin"}}),
        record({{1, "Özdemir"}, {15, "Johanna"}, {3, "Berliner Str."}}),
        record({{1, "Nur Anna"}, {16, "x"}}),
        record({{1, "Dorn"}, {14, "1985-03-07"}}),
    };
    struct Case
    {
        QString text;
        QList<int> found;
    };
    // The expected lists are record indices in order. Words match parts of fields, so "anna
    // berlin" finds record 1 through "Johanna" and "Berliner Str.". Every word must match: "anna
    // dorn" finds nothing. The single empty word from "   " finds no record.
    const QList<Case> cases = {
        {"müller", {0}},  {"MüLLER", {0}},         {"özdemir", {1}}, // umlauts ignore case too
        {"ÖZDEMIR", {1}}, {"anna berlin", {0, 1}}, {"x", {2}},       {"1985", {3}}, {"   ", {}}, {"anna dorn", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordSearch::search(records, RecordSearch::splitWords(c.text)), c.found) << c.text.toStdString();
}

TEST(UrlTemplate, FillsPlaceholdersInAnyCaseAndKeepsValuesInOnePiece)
{
    // Placeholders are found whatever their case ("[name]" takes the value of "[Name]"). A
    // placeholder with no value, such as "[PLZ]" in the second case, stays as written. A value
    // without a placeholder is ignored, and an empty value leaves nothing. Characters that would
    // split a query are percent-encoded ("&", "+", "#", "%", "?"), while blanks stay.
    EXPECT_EQ(UrlTemplate::fill("http://maps.example.org/maps?q=[Ort] [Strasse]",
                                {{"[Strasse]", "Hauptstr. 1"}, {"[PLZ]", "83646"}, {"[Ort]", "Bad Tölz"}}),
              QStringLiteral("http://maps.example.org/maps?q=Bad Tölz Hauptstr. 1"));
    EXPECT_EQ(UrlTemplate::fill("http://x.example.org/?kw=[name]&ci=[ORT]&z=[PLZ]",
                                {{"[Name]", "Müller & Söhne"}, {"[Ort]", ""}}),
              QStringLiteral("http://x.example.org/?kw=Müller %26 Söhne&ci=&z=[PLZ]"));
    EXPECT_EQ(UrlTemplate::fill("u?q=[Tel]", {{"[Tel]", "+49 #1 100%?"}}), QStringLiteral("u?q=%2B49 %231 100%25%3F"));
}

TEST(LinkTarget, FilesAndFoldersFirstThenWebAddresses)
{
    TempDataDir dir;
    dir.write("brief.txt", "x");
    dir.write("www.lokal.txt", "x");
    ASSERT_TRUE(QDir().mkpath(dir.file("ordner")));
    const QList<std::pair<QString, LinkTarget::Kind>> cases = {
        {dir.file("brief.txt"), LinkTarget::Kind::File},      {dir.file("ordner"), LinkTarget::Kind::Folder},
        {dir.file("www.lokal.txt"), LinkTarget::Kind::File},  {"WWW.example.org", LinkTarget::Kind::WebAddress},
        {"http://example.org", LinkTarget::Kind::WebAddress}, {"https://example.org", LinkTarget::Kind::WebAddress},
        {"ftp.example.org", LinkTarget::Kind::Unknown},       {"", LinkTarget::Kind::Unknown},
    };
    for (const auto& [link, kind] : cases)
        EXPECT_EQ(LinkTarget::classify(link), kind) << link.toStdString();
}

TEST(RecordTextBlock, AddressLabelAlwaysHasItsEmptyLine)
{
    // The first name comes before the surname. The empty line always sits just above the postal
    // code and city line. Without a street, that line is dropped, and with only field 1 the label
    // still ends in the empty line but has no city line.
    EXPECT_EQ(RecordTextBlock::addressLabel(
                  record({{1, "Muster"}, {2, "Anna"}, {3, "Hauptstr. 5"}, {4, "12345"}, {5, "Musterstadt"}})),
              QStringList({"Anna Muster", "Hauptstr. 5", "", "12345 Musterstadt"}));
    EXPECT_EQ(RecordTextBlock::addressLabel(record({{1, "Muster"}, {2, "Anna"}, {4, "12345"}, {5, "Musterstadt"}})),
              QStringList({"Anna Muster", "", "12345 Musterstadt"}));
    EXPECT_EQ(RecordTextBlock::addressLabel(record({{1, "Firma GmbH"}})), QStringList({"Firma GmbH", ""}));
}
