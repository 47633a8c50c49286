// WebDAV replies: any bytes give the same result twice; a reply that is refused has a short reason and no
// entries or sync token, an accepted one no reason; every entry names a resource (an href without blanks
// around it), has no code or one from 100 to 999, carries vCard bytes only when address-data was found,
// and no text grows past what the input could spell out (no entity blows a small reply up); a body is
// never both a Multi-Status and a DAV:error, and the conditions of an error all have names.
#include "FuzzCheck.h"
#include "carddav/DavResponse.h"

#include <QByteArray>

namespace {

bool same(const DavResponse::Entry& a, const DavResponse::Entry& b)
{
    return a.href == b.href && a.status == b.status && a.etag == b.etag && a.addressData == b.addressData &&
           a.hasAddressData == b.hasAddressData && a.isCollection == b.isCollection &&
           a.isAddressBook == b.isAddressBook && a.displayName == b.displayName &&
           a.currentUserPrincipal == b.currentUserPrincipal && a.addressBookHome == b.addressBookHome &&
           a.contentType == b.contentType;
}

bool isTrimmed(const QString& text)
{
    return text == text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DavResponse::MultiStatus reply = DavResponse::parse(bytes);
    const DavResponse::MultiStatus again = DavResponse::parse(bytes);

    FUZZ_CHECK(reply.valid == again.valid && reply.error == again.error && reply.syncToken == again.syncToken);
    FUZZ_CHECK(reply.entries.size() == again.entries.size());
    for (qsizetype i = 0; i < reply.entries.size(); ++i)
        FUZZ_CHECK(same(reply.entries[i], again.entries[i]));

    if (reply.valid) {
        FUZZ_CHECK(reply.error.isEmpty());
    } else {
        FUZZ_CHECK(!reply.error.isEmpty() && reply.error.size() < 100);
        FUZZ_CHECK(reply.entries.isEmpty() && reply.syncToken.isEmpty());
    }
    // The shortest entry is <href>x</href>; every text comes from the input, at worst one byte of a declared
    // single-byte encoding turned into three of UTF-8 (0x80 of windows-1252 is the euro sign).
    FUZZ_CHECK(reply.entries.size() * 14 <= qsizetype(size));
    const qsizetype longest = qsizetype(size) * 3;
    FUZZ_CHECK(isTrimmed(reply.syncToken) && reply.syncToken.toUtf8().size() <= longest);
    for (const DavResponse::Entry& e : reply.entries) {
        FUZZ_CHECK(!e.href.isEmpty());
        FUZZ_CHECK(e.status == 0 || (e.status >= 100 && e.status <= 999));
        FUZZ_CHECK(e.hasAddressData || e.addressData.isEmpty());
        FUZZ_CHECK(e.addressData.size() <= longest);
        for (const QString* text :
             {&e.href, &e.etag, &e.displayName, &e.currentUserPrincipal, &e.addressBookHome, &e.contentType}) {
            FUZZ_CHECK(isTrimmed(*text));
            FUZZ_CHECK(text->toUtf8().size() <= longest);
        }
    }

    const QStringList conditions = DavResponse::errorConditions(bytes);
    FUZZ_CHECK(conditions == DavResponse::errorConditions(bytes));
    FUZZ_CHECK(!reply.valid || conditions.isEmpty());
    for (const QString& condition : conditions)
        FUZZ_CHECK(!condition.isEmpty() && isTrimmed(condition));
    return 0;
}
