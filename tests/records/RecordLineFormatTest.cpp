/*
 * Tests the line format for bar- or semicolon-separated records: how parseLine splits a line under
 * its quote rules, how formatLine quotes fields, and which fields obstacle reports as unable to
 * survive a write and read. A random test and a table both check that roundTrips agrees with what
 * formatting and then parsing actually give back.
 */
#include "records/RecordLineFormat.h"

#include <QRandomGenerator>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(RecordLineFormat, ReadsLinesByTheQuoteRules)
{
    struct Case
    {
        QString line;
        QStringList fields;
    };
    // A quote opens a quoted field only at the start of a field; an empty line still yields one
    // empty field.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a|", {"a", ""}},
        {"|", {"", ""}},
        {"a|b|c", {"a", "b", "c"}},
        {"\"a|b\"|c", {"a|b", "c"}},
        {"\"a|b\"", {"a|b"}},
        {"\"a|b\"|", {"a|b", ""}},
        {"\"a|b\"tail|c", {"a|b", "c"}},     // text after the closing quote is skipped
        {"\"unclosed|x", {"unclosed|x"}},     // no closing quote: the rest of the line
        {"Meier \"Biene\"|Maja", {"Meier \"Biene\"", "Maja"}}, // a quote inside a field is text
        {"\"\"|x", {"", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordLineFormat::parseLine(c.line, u'|'), c.fields) << c.line.toStdString();
}

TEST(RecordLineFormat, QuotesOnlyFieldsHoldingTheSeparator)
{
    // Only a field holding the separator in use is quoted, so a bar stays bare under a semicolon;
    // an empty record gives 29 separators for its 30 fields.
    EXPECT_EQ(RecordLineFormat::formatLine(QStringList{"a|b", "Meier \"B\"", "", "c"}, u'|'),
              QStringLiteral("\"a|b\"|Meier \"B\"||c"));
    EXPECT_EQ(RecordLineFormat::formatLine(QStringList{"a|b", "c;d"}, u';'), QStringLiteral("a|b;\"c;d\""));
    EXPECT_EQ(RecordLineFormat::formatLine(AddressRecord(), u'|'), QString(29, u'|'));
}

TEST(RecordLineFormat, EveryRoundTrippingFieldComesBackUnchanged)
{
    const QString alphabet = QStringLiteral("ab |;\"xÄ€ \t");
    // A fixed seed makes every run draw the same 2000 lines, half with each separator.
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 2000; ++round) {
        const QChar separator = round % 2 ? u'|' : u';';
        QStringList fields;
        // Each line gets 1 to 35 fields of 0 to 5 characters, drawn from an alphabet with both
        // separators, a quote, a tab and non-ASCII letters.
        const int count = 1 + int(rng.bounded(35));
        for (int i = 0; i < count; ++i) {
            QString field;
            const int length = int(rng.bounded(6));
            for (int j = 0; j < length; ++j)
                field += alphabet[int(rng.bounded(alphabet.size()))];
            // The alphabet holds no line break, so removing the quotes clears every obstacle it
            // can produce, and each field is expected back unchanged.
            if (!RecordLineFormat::roundTrips(field, separator))
                field.remove(u'"');
            fields.append(field);
        }
        ASSERT_EQ(RecordLineFormat::parseLine(RecordLineFormat::formatLine(fields, separator), separator), fields)
            << RecordLineFormat::formatLine(fields, separator).toStdString();
    }
}

TEST(RecordLineFormat, NamesExactlyTheFieldsThatCannotComeBack)
{
    using RecordLineFormat::Obstacle;
    const struct
    {
        QChar separator;
        QString field;
        Obstacle obstacle;
    } cases[] = {
        {u'|', "", Obstacle::None},
        {u'|', "a\"b\"", Obstacle::None},
        {u'|', "a|b", Obstacle::None},
        {u'|', "Meier \"Die Biene\"", Obstacle::None},
        {u'|', "x\"", Obstacle::None},
        {u'|', "a;\"b\"", Obstacle::None}, // a quote beside another separator than the file's
        {u';', "Sonne \"Bio\" | Markt", Obstacle::None},
        {u'|', "'zitiert'|x", Obstacle::None},
        {u'|', "\"quoted", Obstacle::LeadingQuote},
        {u'|', "\"Zur Post\" Gasthof", Obstacle::LeadingQuote},
        {u'|', "\"", Obstacle::LeadingQuote},
        {u'|', "\"a|b\"", Obstacle::LeadingQuote},
        {u'|', "a|\"b\"", Obstacle::QuoteWithSeparator},
        {u'|', "Sonne \"Bio\" | Markt", Obstacle::QuoteWithSeparator},
        {u'|', "a\"|", Obstacle::QuoteWithSeparator},
        {u';', "Bauer; \"Söhne\"", Obstacle::QuoteWithSeparator},
        {u'"', "a\"b", Obstacle::QuoteWithSeparator},
        {u'|', "two\nlines", Obstacle::LineBreak},
        {u'|', "two\rlines", Obstacle::LineBreak},
        {u'|', "\"a\r\n", Obstacle::LineBreak},
    };
    for (const auto& c : cases) {
        // For "\"Zur Post\" Gasthof" there is no separator and so no quoting; the reader takes the
        // leading quote as an opening one, returns Zur Post and skips the rest, hence
        // LeadingQuote.
        EXPECT_EQ(RecordLineFormat::obstacle(c.field, c.separator), c.obstacle) << c.field.toStdString();
        EXPECT_EQ(RecordLineFormat::roundTrips(c.field, c.separator), c.obstacle == Obstacle::None);
        if (c.obstacle == Obstacle::LineBreak)
            continue; // the line reader never sees a line break inside a line
        // The verdict is what writing and reading do, with fields on either side.
        const QStringList fields = {"vor", c.field, "nach"};
        const bool comesBack =
            RecordLineFormat::parseLine(RecordLineFormat::formatLine(fields, c.separator), c.separator) == fields;
        EXPECT_EQ(comesBack, c.obstacle == Obstacle::None) << c.field.toStdString();
    }
    // describe names the obstacle in German and shows the separator in use.
    EXPECT_EQ(RecordLineFormat::describe(Obstacle::QuoteWithSeparator, u';'),
              QStringLiteral("Anführungszeichen (\") zusammen mit dem Trennzeichen (;)"));
}
