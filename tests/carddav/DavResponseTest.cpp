/*
 * Tests DavResponse::parse and DavResponse::errorConditions by feeding them fixed XML bodies and
 * checking the results: PROPFIND replies in several server styles, a sync-collection report, an
 * addressbook-multiget, discovery replies, and bodies that must be refused. Entries are compared
 * through describe, which turns each Entry into one string, so a failing EXPECT_EQ shows the
 * differing field instead of an opaque struct. expectEntries wraps parse and checks validity, the
 * empty error and the entry list in one step, and most tests call it per case. The fixtures in the
 * anonymous namespace are shared; kSyncCollection also serves errorConditions as a body that is no
 * error.
 */
#include "carddav/DavResponse.h"
#include "support/QtPrinters.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using DavResponse::Entry;
using DavResponse::MultiStatus;

namespace {

// One line per entry with every field a client reads, so a failing comparison shows what differs.
std::string describe(const Entry& e)
{
    // The five string fields go through a single multi-argument arg call, which fills its
    // placeholders in one pass, so text substituted there is not rescanned for further percent
    // markers.
    QString text = QStringLiteral("href=[%1] status=%2 etag=[%3] name=[%4] type=[%5] principal=[%6] home=[%7]")
                       .arg(e.href)
                       .arg(e.status)
                       .arg(e.etag, e.displayName, e.contentType, e.currentUserPrincipal, e.addressBookHome);
    // Flags are appended only when set, so an entry left at its defaults prints nothing extra and
    // two default entries compare equal.
    if (e.isCollection)
        text += QStringLiteral(" collection");
    if (e.isAddressBook)
        text += QStringLiteral(" addressbook");
    // Address data is printed only under hasAddressData; data without the flag gets its own
    // marker, so such an entry never compares equal to one with neither data nor flag.
    if (e.hasAddressData)
        text += QStringLiteral(" data=[%1]").arg(QString::fromUtf8(e.addressData));
    else if (!e.addressData.isEmpty())
        text += QStringLiteral(" data without hasAddressData");
    return text.toStdString();
}

// A vector rather than one joined string lets gtest report a count mismatch and the differing
// element separately.
std::vector<std::string> describe(const QList<Entry>& entries)
{
    std::vector<std::string> lines;
    for (const Entry& e : entries)
        lines.push_back(describe(e));
    return lines;
}

// A valid reply with exactly these entries.
void expectEntries(const QByteArray& xml, const QList<Entry>& expected, const std::string& what)
{
    // Uses EXPECT rather than ASSERT so all three checks run and a loop over cases goes on after
    // one fails; what labels the case in every message.
    const MultiStatus reply = DavResponse::parse(xml);
    // The parser's own error text is streamed into the message so a refused reply shows why it was
    // refused.
    EXPECT_TRUE(reply.valid) << what << ": " << reply.error.toStdString();
    EXPECT_TRUE(reply.error.isEmpty()) << what;
    // Order matters: the entries must come out in document order, with no extra and none missing.
    EXPECT_EQ(describe(reply.entries), describe(expected)) << what;
}

// Default DAV namespace with everything on one line; the second response also has a 404 propstat
// naming displayname and getctag, which must leave the found values of the first propstat
// untouched. getctag has no Entry field and is not read.
const QByteArray kRadicalePropfind = R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav" xmlns:CS="http://calendarserver.org/ns/"><response><href>/anna/kontakte/</href><propstat><prop><resourcetype><collection /><CR:addressbook /></resourcetype><displayname>Kontakte</displayname><CS:getctag>"c-17"</CS:getctag><getetag>"c-17"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response><response><href>/anna/kontakte/a%20b.vcf</href><propstat><prop><resourcetype /><getetag>"e1"</getetag><getcontenttype>text/vcard;charset=utf-8</getcontenttype></prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop><displayname /><CS:getctag /></prop><status>HTTP/1.1 404 Not Found</status></propstat></response></multistatus>
)";

// Nextcloud and other sabre/dav servers: prefixes, pretty-printed, and the 404 propstat first.
const QByteArray kSabrePropfind = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:s="http://sabredav.org/ns" xmlns:card="urn:ietf:params:xml:ns:carddav" xmlns:oc="http://owncloud.org/ns" xmlns:nc="http://nextcloud.org/ns">
  <d:response>
    <d:href>
      /anna/kontakte/
    </d:href>
    <d:propstat>
      <d:prop>
        <d:getcontenttype/>
      </d:prop>
      <d:status>HTTP/1.1 404 Not Found</d:status>
    </d:propstat>
    <d:propstat>
      <d:prop>
        <d:resourcetype>
          <d:collection/>
          <card:addressbook/>
          <oc:shared/>
        </d:resourcetype>
        <d:displayname>Kontakte</d:displayname>
        <oc:owner-principal>principals/users/anna</oc:owner-principal>
        <d:getetag> "c-17" </d:getetag>
      </d:prop>
      <d:status>HTTP/1.1 200 OK</d:status>
    </d:propstat>
  </d:response>
  <d:response>
    <d:href>/anna/kontakte/a%20b.vcf</d:href>
    <d:propstat>
      <d:prop>
        <d:resourcetype/>
        <d:getetag>"e1"</d:getetag>
        <d:getcontenttype>text/vcard;charset=utf-8</d:getcontenttype>
      </d:prop>
      <d:status>HTTP/1.1 200 OK</d:status>
    </d:propstat>
  </d:response>
</d:multistatus>
)";

// The same with DAV: as the default namespace inside, prefixes nobody uses, and a namespace declared where
// it is first needed.
const QByteArray kOddPrefixesPropfind = R"(<A:multistatus xmlns:A="DAV:">
<response xmlns="DAV:"><href>/anna/kontakte/</href><propstat><status>HTTP/1.1 200 OK</status><prop><resourcetype><collection/><Q:addressbook xmlns:Q="urn:ietf:params:xml:ns:carddav"/></resourcetype><A:displayname>Kontakte</A:displayname><getetag>"c-17"</getetag></prop></propstat></response>
<A:response><A:href>/anna/kontakte/a%20b.vcf</A:href><A:propstat><A:prop><A:getetag>"e1"</A:getetag><getcontenttype xmlns="DAV:">text/vcard;charset=utf-8</getcontenttype></A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response>
</A:multistatus>)";

// The deleted card has a response-level 404 and no propstat; the weak etag keeps its W/ prefix
// verbatim; the sync-token inside the foreign x:extra element must be skipped, and only the
// top-level one, with its surrounding whitespace trimmed, is taken.
const QByteArray kSyncCollection = R"(<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:" xmlns:x="urn:example:other">
  <d:response>
    <d:href>/anna/kontakte/neu.vcf</d:href>
    <d:propstat><d:prop><d:getetag>"n-2"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  </d:response>
  <d:response>
    <d:href>/anna/kontakte/geloescht.vcf</d:href>
    <d:status>HTTP/1.1 404 Not Found</d:status>
  </d:response>
  <d:response>
    <d:href>/anna/kontakte/schwach.vcf</d:href>
    <d:propstat><d:prop><d:getetag>W/"s-1"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  </d:response>
  <x:extra><d:sync-token>not-this-one</d:sync-token></x:extra>
  <d:sync-token>
    http://example.org/ns/sync/35
  </d:sync-token>
</d:multistatus>
)";

// address-data as servers send it: vCard line ends as character references (CR) or raw, the five XML
// entities, CDATA, and umlauts (also in a document declared ISO-8859-1).
const QByteArray kMultiget = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<d:multistatus xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">\r\n"
                             "<d:response><d:href>/b/1.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                             "<card:address-data>BEGIN:VCARD&#13;\n"
                             "FN:J\xC3\xB6rg M\xC3\xBCller &amp; S\xC3\xB6hne&#13;\n"
                             "NOTE:a &lt; b &gt; c &quot;d&quot; &apos;e&apos;&#13;\n"
                             "END:VCARD&#13;\n"
                             "</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                             "</d:response>\r\n"
                             "<d:response><d:href>/b/2.vcf</d:href><d:propstat><d:prop><d:getetag>\"2\"</d:getetag>"
                             "<card:address-data><![CDATA[BEGIN:VCARD\r\n"
                             "FN:\xC3\x84rger <& Co>\r\n"
                             "END:VCARD\r\n"
                             "]]></card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                             "</d:response>\r\n"
                             "<d:response><d:href>/b/3.vcf</d:href><d:propstat><d:prop><d:getetag>\"3\"</d:getetag>"
                             "<card:address-data>BEGIN:VCARD\r\n"
                             "FN:&#xDF;-Stra&#223;e <![CDATA[& mehr]]>\r\n"
                             "END:VCARD\r\n"
                             "</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                             "</d:response>\r\n"
                             "<d:response><d:href>/b/weg.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status>"
                             "</d:response>\r\n"
                             "</d:multistatus>\r\n";

} // namespace

// --- Replies of real servers -------------------------------------------------------------------------

TEST(DavResponse, ReadsAPropfindWhateverPrefixesTheServerUses)
{
    // One expectation for all three fixtures: the sabre/dav one adds whitespace around the href
    // and the etag, unknown elements inside resourcetype and prop, and a 404 propstat first, so
    // the parser must trim text and ignore those.
    const QList<Entry> expected = {
        {.href = "/anna/kontakte/",
         .etag = "\"c-17\"",
         .isCollection = true,
         .isAddressBook = true,
         .displayName = "Kontakte"},
        {.href = "/anna/kontakte/a%20b.vcf", .etag = "\"e1\"", .contentType = "text/vcard;charset=utf-8"},
    };
    // The label passed as what tells which of the three fixtures failed, since they share one
    // expectation.
    expectEntries(kRadicalePropfind, expected, "Radicale");
    expectEntries(kSabrePropfind, expected, "sabre/dav");
    expectEntries(kOddPrefixesPropfind, expected, "other prefixes");
}

// Each case puts a look-alike element next to the real one; only elements of the DAV: or CardDAV
// namespace may fill a field, and an unknown element is skipped together with everything nested in
// it, even DAV: elements.
TEST(DavResponse, GoesByNamespaceNotByName)
{
    // A local aggregate table keeps each XML body next to its expected entries; the loop below
    // runs them all through expectEntries.
    const struct
    {
        const char* what;
        QByteArray xml;
        QList<Entry> expected;
    } cases[] = {
        {"properties of another namespace with the same local names",
         R"(<multistatus xmlns="DAV:" xmlns:o="urn:other"><response><href>/a</href><propstat><prop>
            <o:getetag>"no"</o:getetag><o:displayname>no</o:displayname>
            <resourcetype><o:collection/><o:addressbook/><addressbook/></resourcetype>
            </prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/a"}}},
        {"an href of another namespace names no resource",
         R"(<multistatus xmlns="DAV:"><response><o:href xmlns:o="urn:other">/wrong</o:href><href>/right</href>
            <status>HTTP/1.1 200 OK</status></response></multistatus>)",
         {{.href = "/right"}}},
        {"the carddav namespace, not a look-alike",
         R"(<multistatus xmlns="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><response><href>/a</href><propstat><prop>
            <c:address-data>BEGIN:VCARD</c:address-data><resourcetype><c:addressbook/></resourcetype>
            </prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/a"}}},
        {"unknown elements are skipped with everything inside",
         R"(<multistatus xmlns="DAV:" xmlns:o="urn:other"><o:wrap><response><href>/hidden</href></response></o:wrap>
            <response><o:x><href>/hidden-too</href></o:x><href>/a</href><propstat><o:x><prop><getetag>"no"</getetag>
            </prop></o:x><prop><o:x><getetag>"no"</getetag></o:x><getetag>"yes"</getetag></prop>
            <status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/a", .etag = "\"yes\""}}},
        {"a response without href names nothing",
         R"(<multistatus xmlns="DAV:"><response><href>  </href><status>HTTP/1.1 200 OK</status></response>
            <response><propstat><prop><getetag>"x"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>
            </response></multistatus>)",
         {}},
        {"several hrefs share one status",
         R"(<multistatus xmlns="DAV:"><response><href>/a</href><href>/b</href>
            <status>HTTP/1.1 423 Locked</status></response></multistatus>)",
         {{.href = "/a", .status = 423}, {.href = "/b", .status = 423}}},
    };
    // Every case runs even if an earlier one fails, because expectEntries uses non-fatal checks.
    for (const auto& c : cases)
        expectEntries(c.xml, c.expected, c.what);
}

// A response-level 404 shows up as status 404 on its entry, while the found entries keep the
// default status.
TEST(DavResponse, ReadsASyncCollectionReport)
{
    const MultiStatus reply = DavResponse::parse(kSyncCollection);
    // ASSERT here, because a refused reply would make the sync-token and entry checks meaningless.
    ASSERT_TRUE(reply.valid) << reply.error.toStdString();
    // The expected token has no surrounding whitespace although the fixture spreads it over three
    // lines.
    EXPECT_EQ(reply.syncToken, "http://example.org/ns/sync/35");
    EXPECT_EQ(describe(reply.entries), describe(QList<Entry>{
                                           {.href = "/anna/kontakte/neu.vcf", .etag = "\"n-2\""},
                                           {.href = "/anna/kontakte/geloescht.vcf", .status = 404},
                                           {.href = "/anna/kontakte/schwach.vcf", .etag = "W/\"s-1\""},
                                       }));
}

// The second part of the third card's data is a separate literal because a hex escape in C++ takes
// every following hex digit, and the letter e would otherwise extend the escape before it.
TEST(DavResponse, GivesTheVCardsOfAMultigetAsUtf8)
{
    // XML turns raw CR LF into LF (CDATA too); only a character reference keeps a CR.
    const QList<Entry> expected = {
        {.href = "/b/1.vcf",
         .etag = "\"1\"",
         .addressData = "BEGIN:VCARD\r\nFN:J\xC3\xB6rg M\xC3\xBCller & S\xC3\xB6hne\r\nNOTE:a < b > c \"d\" 'e'\r\n"
                        "END:VCARD\r\n",
         .hasAddressData = true},
        {.href = "/b/2.vcf",
         .etag = "\"2\"",
         .addressData = "BEGIN:VCARD\nFN:\xC3\x84rger <& Co>\nEND:VCARD\n",
         .hasAddressData = true},
        {.href = "/b/3.vcf",
         .etag = "\"3\"",
         .addressData = "BEGIN:VCARD\nFN:\xC3\x9F-Stra\xC3\x9F"
                        "e & mehr\nEND:VCARD\n",
         .hasAddressData = true},
        {.href = "/b/weg.vcf", .status = 404},
    };
    // Card 3 mixes a hex and a decimal character reference with CDATA inside ordinary text, and
    // all of it must join into one string; the last response has no propstat, so it carries only
    // its 404 status and no address data.
    expectEntries(kMultiget, expected, "UTF-8");

    // Copy of the fixture declared ISO-8859-1, with each two-byte UTF-8 sequence replaced by its
    // single-byte form; replace returns a reference, so the chain edits latin1 in place.
    // Characters written as references need no change.
    QByteArray latin1 = kMultiget;
    latin1.replace("encoding=\"utf-8\"", "encoding=\"ISO-8859-1\"")
        .replace("\xC3\xB6", "\xF6")
        .replace("\xC3\xBC", "\xFC")
        .replace("\xC3\x84", "\xC4");
    // The same expected list as the UTF-8 case, so parse must decode by the declared encoding and
    // still hand out addressData as UTF-8.
    expectEntries(latin1, expected, "ISO-8859-1");
}

// An href nested inside a property is the property's value, never the entry's href; each entry's
// href stays the one directly under response.
TEST(DavResponse, ReadsTheDiscoveryReplies)
{
    // The four cases cover a trimmed principal href, an unauthenticated principal that leaves the
    // field empty, a home set whose first href is kept as given even when absolute, and a 404
    // propstat that must not blank out a property found in another propstat.
    const struct
    {
        const char* what;
        QByteArray xml;
        QList<Entry> expected;
    } cases[] = {
        {"current-user-principal",
         R"(<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:"><d:response><d:href>/</d:href><d:propstat><d:prop>
<d:current-user-principal><d:href> /principals/users/anna/ </d:href></d:current-user-principal>
</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)",
         {{.href = "/", .currentUserPrincipal = "/principals/users/anna/"}}},
        {"not logged in",
         R"(<multistatus xmlns="DAV:"><response><href>/</href><propstat><prop>
<current-user-principal><unauthenticated/></current-user-principal>
</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/"}}},
        {"addressbook-home-set, the first of two",
         R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><response>
<href>/principals/users/anna/</href><propstat><prop>
<C:addressbook-home-set><href>https://dav.example.org/addressbooks/anna/</href><href>/shared/</href></C:addressbook-home-set>
<displayname>Anna Berg</displayname>
</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/principals/users/anna/",
           .displayName = "Anna Berg",
           .addressBookHome = "https://dav.example.org/addressbooks/anna/"}}},
        {"both asked of a server that knows only one",
         R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><response><href>/p/</href>
<propstat><prop><C:addressbook-home-set/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
<propstat><prop><current-user-principal><href>/p/anna/</href></current-user-principal></prop>
<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
         {{.href = "/p/", .currentUserPrincipal = "/p/anna/"}}},
    };
    // Each case goes through expectEntries, so every one must also parse as a valid reply.
    for (const auto& c : cases)
        expectEntries(c.xml, c.expected, c.what);
}

// The single propstat in missing names every property the parser reads; STATUS is replaced per
// row, and only the status code may reach the entry.
TEST(DavResponse, TakesOnlyPropertiesAServerReportsAsFound)
{
    // Whatever a non-2xx propstat lists is missing or forbidden, even where a server put a value in.
    const QByteArray missing = R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
<response><href>/a</href><propstat><prop><getetag>"no"</getetag><displayname>no</displayname>
<resourcetype><collection/><C:addressbook/></resourcetype><C:address-data>BEGIN:VCARD</C:address-data>
<getcontenttype>text/vcard</getcontenttype><current-user-principal><href>/no</href></current-user-principal>
<C:addressbook-home-set><href>/no</href></C:addressbook-home-set></prop>
<status>HTTP/1.1 STATUS</status></propstat></response></multistatus>)";
    const struct
    {
        // The status text spliced into the propstat; it also labels the case in failure messages.
        const char* status;
        // The code the entry must carry; zero where the text has no readable code, as with kaputt,
        // whose properties are still ignored.
        int expected;
    } statuses[] = {{"404 Not Found", 404}, {"403 Forbidden", 403}, {"500 Oops", 500}, {"kaputt", 0}};
    // QByteArray(missing) makes a copy first, because replace changes the array it is called on
    // and the template is reused by every row.
    for (const auto& s : statuses)
        expectEntries(QByteArray(missing).replace("STATUS", s.status), {{.href = "/a", .status = s.expected}},
                      s.status);

    // Found, then missing: the 404 propstat lists a different etag, and the 200 one must win
    // regardless of which comes later, while the status stays at its default since one propstat
    // succeeded.
    expectEntries(R"(<multistatus xmlns="DAV:"><response><href>/a</href><propstat><prop><getetag>"yes"</getetag>
</prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop><getetag>"no"</getetag><displayname>no</displayname>
</prop><status>HTTP/1.1 404 Not Found</status></propstat></response></multistatus>)",
                  {{.href = "/a", .etag = "\"yes\""}}, "found, then missing");
}

// A code is taken only as exactly three digits not starting with 0, after a version token;
// surrounding whitespace, extra spaces, a missing reason phrase and HTTP/2 are accepted, and
// anything else yields 0.
TEST(DavResponse, ReadsTheCodeOfAStatusLine)
{
    const struct
    {
        const char* line;
        int code;
    } cases[] = {
        {"HTTP/1.1 200 OK", 200},
        {"HTTP/1.1 404 Not Found", 404},
        {"\n  HTTP/1.1   507 Insufficient Storage\n", 507},
        {"HTTP/1.1 410", 410},
        {"HTTP/2 409 Conflict", 409},
        {"HTTP/1.1 20 OK", 0},
        {"HTTP/1.1 2000 OK", 0},
        {"HTTP/1.1 2x0 OK", 0},
        {"HTTP/1.1 099 Low", 0},
        {"404", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // The line goes into a response-level status, so the property logic plays no part; lines
        // with newlines go in raw to test trimming.
        const QByteArray xml = QByteArray(R"(<multistatus xmlns="DAV:"><response><href>/a</href><status>)") + c.line +
                               "</status></response></multistatus>";
        // The status line doubles as the label, so a failure names the exact input.
        expectEntries(xml, {{.href = "/a", .status = c.code}}, c.line);
    }
}

// --- Replies that are none ---------------------------------------------------------------------------

TEST(DavResponse, RefusesWhatIsNoMultiStatusWithAReasonForTheLog)
{
    // Nested entity declarations that would expand to a huge string; parse must refuse the body as
    // soon as it sees a DTD, rather than expand anything.
    const QByteArray billionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE multistatus [
 <!ENTITY lol "lol">
 <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<multistatus xmlns="DAV:"><response><href>/a</href><propstat><prop><displayname>&lol9;</displayname></prop>
<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>
)";
    // Parameter entities declared and referenced inside the internal subset, refused with the same
    // DTD message.
    const QByteArray parameterLaughs = R"(<!DOCTYPE multistatus [
 <!ENTITY % a "<!ENTITY b 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb'>">
 %a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;%a;
]><multistatus xmlns="DAV:"><response><href>/&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;</href></response></multistatus>)";
    // An entity with a SYSTEM identifier; refusing every DTD keeps it from being resolved at all.
    const QByteArray externalEntity = R"(<?xml version="1.0"?>
<!DOCTYPE multistatus [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<multistatus xmlns="DAV:"><response><href>/a</href><propstat><prop><displayname>&secret;</displayname></prop>
<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)";
    // A valid three-line reply that the broken cases are cut from or appended to; its sync-token
    // sits between two responses.
    const QByteArray complete = R"(<multistatus xmlns="DAV:"><response><href>/a</href><status>HTTP/1.1 200 OK</status>
</response><sync-token>t1</sync-token><response><href>/b</href><propstat><prop><getetag>"b"</getetag>
</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)";
    const QString notXml = QStringLiteral("Antwort des Servers ist kein gültiges XML (Zeile %1)");
    // HTML and XHTML error pages get their own message instead of the generic one.
    const QString html = QStringLiteral("Antwort des Servers ist eine HTML-Seite, keine WebDAV-Antwort");
    // One message covers every body with a DOCTYPE, whatever it declares.
    const QString dtd = QStringLiteral("Antwort des Servers enthält eine DTD, das ist nicht erlaubt");
    // Used for well-formed XML whose root is not a DAV: multistatus, including a multistatus in no
    // namespace or another one.
    const QString other = QStringLiteral("Antwort des Servers ist keine WebDAV-Multistatus-Antwort");
    // Each row pairs a body with the exact message; the messages are compared verbatim, so
    // rewording them in the parser breaks this test.
    const struct
    {
        const char* what;
        QByteArray xml;
        QString error;
    } cases[] = {
        {"empty body", "", QStringLiteral("Antwort des Servers ist leer")},
        {"only blanks", " \r\n\t", QStringLiteral("Antwort des Servers ist leer")},
        {"plain text", "Internal Server Error", notXml.arg(1)},
        {"no element", "<?xml version=\"1.0\"?>\n<!-- nichts -->\n", notXml.arg(3)},
        {"tags that do not match", "<multistatus xmlns=\"DAV:\">\n<response>\n<href>/a</response>\n", notXml.arg(3)},
        {"cut off after two lines", complete.left(complete.indexOf("<response><href>/b")), notXml.arg(2)},
        {"something after the root", complete + "<response/>", notXml.arg(3)},
        {"two documents", complete + complete, notXml.arg(3)},
        {"undeclared entity", "<multistatus xmlns=\"DAV:\"><sync-token>&nbsp;</sync-token></multistatus>",
         notXml.arg(1)},
        {"an HTML error page", "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head><body><hr><br>",
         html},
        {"an XHTML error page", R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>403</p></body></html>)", html},
        {"a DAV error", R"(<d:error xmlns:d="DAV:"><d:valid-sync-token/></d:error>)", other},
        {"multistatus of another namespace", R"(<multistatus xmlns="urn:other"><response/></multistatus>)", other},
        {"multistatus without a namespace", "<multistatus><response><href>/a</href></response></multistatus>", other},
        {"billion laughs", billionLaughs, dtd},
        {"parameter entities", parameterLaughs, dtd},
        {"external entity", externalEntity, dtd},
    };
    // A refused reply must expose nothing it read: the cut-off case has already passed /a and the
    // token t1 before failing, and these must be dropped.
    for (const auto& c : cases) {
        const MultiStatus reply = DavResponse::parse(c.xml);
        EXPECT_FALSE(reply.valid) << c.what;
        EXPECT_EQ(reply.error, c.error) << c.what;
        EXPECT_TRUE(reply.entries.isEmpty()) << c.what;
        // The sync-token must be empty too, not only the entry list.
        EXPECT_TRUE(reply.syncToken.isEmpty()) << c.what;
    }
    // The complete reply the broken ones were made of is fine.
    EXPECT_TRUE(DavResponse::parse(complete).valid);
}

// Builds one document of 50,000 responses to check that every entry arrives, in order and fully
// decoded.
TEST(DavResponse, ReadsTheManyResponsesOfALargeAddressBook)
{
    constexpr int count = 50'000;
    // Each card ends its lines with character references for CR, so each decoded card must contain
    // CR LF.
    const QByteArray card = "<C:address-data>BEGIN:VCARD&#13;\nVERSION:3.0&#13;\nFN:Anna Berg &amp; Co&#13;\n"
                            "EMAIL:anna@example.org&#13;\nEND:VCARD&#13;\n</C:address-data>";
    // Appended in place to one growing array; each response differs only in its number, used in
    // both href and etag.
    QByteArray xml = R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">)";
    for (int i = 0; i < count; ++i)
        xml += "<D:response><D:href>/b/" + QByteArray::number(i) + ".vcf</D:href><D:propstat><D:prop><D:getetag>\"" +
               QByteArray::number(i) + "\"</D:getetag>" + card +
               "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n";
    // The token comes after all responses and must still be found.
    xml += "<D:sync-token>end</D:sync-token></D:multistatus>";

    const MultiStatus reply = DavResponse::parse(xml);
    ASSERT_TRUE(reply.valid) << reply.error.toStdString();
    // ASSERT on the size, so the loop below never indexes past the end of entries.
    ASSERT_EQ(reply.entries.size(), count);
    EXPECT_EQ(reply.syncToken, "end");
    // The decoded form of card: entity decoded, each reference back to CR LF.
    const QByteArray vcard =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berg & Co\r\nEMAIL:anna@example.org\r\nEND:VCARD\r\n";
    // ASSERT inside the loop stops at the first bad entry instead of printing up to 50,000
    // failures.
    for (int i = 0; i < count; ++i) {
        const Entry& e = reply.entries[i];
        ASSERT_EQ(e.href, QStringLiteral("/b/%1.vcf").arg(i));
        ASSERT_EQ(e.etag, QStringLiteral("\"%1\"").arg(i));
        // Streaming the index shows which entry's data differs.
        ASSERT_EQ(e.addressData, vcard) << i;
    }
}

// --- DAV:error bodies ----------------------------------------------------------------------------------

TEST(DavResponse, NamesTheConditionsOfAnErrorBody)
{
    // errorConditions is expected to list the local names of the direct children of a DAV: error
    // root, in document order and of any namespace, such as the sabre exception, and to ignore
    // nested elements like the href inside no-uid-conflict.
    const struct
    {
        const char* what;
        QByteArray xml;
        // An empty list is expected for text only, an error root outside DAV:, a multistatus,
        // HTML, a broken body, a DTD and an empty body, even where a condition was read before the
        // body broke.
        QStringList conditions;
    } cases[] = {
        {"expired sync token",
         R"(<?xml version="1.0" encoding="utf-8"?>
<d:error xmlns:d="DAV:" xmlns:s="http://sabredav.org/ns">
  <d:valid-sync-token/>
  <s:exception>Sabre\DAV\Exception\InvalidSyncToken</s:exception>
</d:error>)",
         {"valid-sync-token", "exception"}},
        {"default namespace",
         R"(<error xmlns="DAV:"><valid-sync-token></valid-sync-token></error>)",
         {"valid-sync-token"}},
        {"a CardDAV precondition with an href inside",
         R"(<D:error xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><C:no-uid-conflict>
<D:href>/b/other.vcf</D:href></C:no-uid-conflict></D:error>)",
         {"no-uid-conflict"}},
        {"no condition", R"(<D:error xmlns:D="DAV:">just text</D:error>)", {}},
        {"error of another namespace", R"(<error xmlns="urn:other"><valid-sync-token/></error>)", {}},
        {"a multistatus", kSyncCollection, {}},
        {"an HTML page", "<!DOCTYPE html><html><body>Conflict</body></html>", {}},
        {"broken", R"(<D:error xmlns:D="DAV:"><D:valid-sync-token/>)", {}},
        {"with a DTD", R"(<!DOCTYPE error [<!ENTITY x "y">]><error xmlns="DAV:"><valid-sync-token/></error>)", {}},
        {"empty", "", {}},
    };
    // QStringList comparison checks order and count, so an extra or reordered condition fails.
    for (const auto& c : cases)
        EXPECT_EQ(DavResponse::errorConditions(c.xml), c.conditions) << c.what;
}
