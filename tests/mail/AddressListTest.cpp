/*
 * Tests AddressList::parse on a table of texts, each with the name and address pairs it must give,
 * in order.
 */
#include "mail/AddressList.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// Lets gtest print MailAddress values in failure messages as name and address.
inline void PrintTo(const MailAddress& a, std::ostream* os)
{
    *os << "{\"" << a.name.toStdString() << "\", \"" << a.address.toStdString() << "\"}";
}

TEST(AddressList, ParsesTheThreeFormsAndSplitsOnlyAtCommasOutsideQuotes)
{
    struct Case
    {
        QString text;
        QList<MailAddress> expected;
    };
    // Empty pieces between commas are dropped. A parenthesized part after the address becomes the
    // name, and blanks and angle brackets around the address go. Quote characters are stripped
    // from the name over and over. An odd quote count toggles the quoted state back off, so a
    // later comma separates again.
    const QList<Case> cases = {
        {"", {}},
        {" , ,", {}},
        {"anna@x.de", {{"", "anna@x.de"}}},
        {"anna@x.de,bernd@y.de", {{"", "anna@x.de"}, {"", "bernd@y.de"}}},
        {"anna@x.de;bernd@y.de", {{"", "anna@x.de;bernd@y.de"}}}, // a semicolon does not separate
        {"Anna Berg <anna@x.de>", {{"Anna Berg", "anna@x.de"}}},
        {"\"Berg, Anna\" <anna@x.de>, bernd@y.de", {{"Berg, Anna", "anna@x.de"}, {"", "bernd@y.de"}}},
        {"anna@x.de (Anna Berg)", {{"Anna Berg", "anna@x.de"}}},
        {"  'Anna'  <  anna@x.de  > ", {{"Anna", "anna@x.de"}}},
        {"\"'Anna'\" <anna@x.de>", {{"Anna", "anna@x.de"}}}, // quotes go repeatedly
        {"anna@x.de (\"Anna, B.\")", {{"Anna, B.", "anna@x.de"}}},
        // Three quotes: the comma after the third one separates again.
        {"\"a\"\"b, c@x.de", {{"", "\"a\"\"b"}, {"", "c@x.de"}}},
        {"<anna@x.de>", {{"", "anna@x.de"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressList::parse(c.text), c.expected) << c.text.toStdString();
}
