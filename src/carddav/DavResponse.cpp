#include "carddav/DavResponse.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <optional>

namespace DavResponse {

namespace {

constexpr QStringView kDav = u"DAV:";
constexpr QStringView kCardDav = u"urn:ietf:params:xml:ns:carddav";

bool is(const QXmlStreamReader& reader, QStringView ns, QStringView name)
{
    return reader.namespaceUri() == ns && reader.name() == name;
}

// The text of a property; markup a server nests inside is none of ours and is left out.
QString text(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when the line has no three-digit code after the version.
int statusCode(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    qsizetype at = 0;
    while (at < trimmed.size() && !trimmed[at].isSpace())
        ++at;
    const QStringView rest = trimmed.sliced(at).trimmed();
    if (at == 0 || rest.size() < 3 || (rest.size() > 3 && !rest[3].isSpace()))
        return 0;
    int code = 0;
    for (const QChar c : rest.first(3)) {
        if (c < u'0' || c > u'9')
            return 0;
        code = code * 10 + (c.unicode() - u'0');
    }
    return code >= 100 ? code : 0;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

QString htmlPageError()
{
    return QStringLiteral("Antwort des Servers ist eine HTML-Seite, keine WebDAV-Antwort");
}

// Moves to the root element. A DTD is refused before any of it is used: no WebDAV server sends one, and
// its entities are the way to blow a small reply up (or to point at files) that a client has no need for.
bool enterRoot(QXmlStreamReader& reader, QStringView ns, QStringView name)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isDTD()) {
            reader.raiseError(reader.dtdName().compare(u"html", Qt::CaseInsensitive) == 0
                                  ? htmlPageError()
                                  : QStringLiteral("Antwort des Servers enthält eine DTD, das ist nicht erlaubt"));
            return false;
        }
        if (reader.isStartElement())
            return is(reader, ns, name);
    }
    return false;
}

// Reads to the end, so that a reply cut short or with something after its root is not taken as valid.
void finish(QXmlStreamReader& reader)
{
    while (!reader.atEnd())
        reader.readNext();
}

QString firstHref(QXmlStreamReader& reader)
{
    QString href;
    while (reader.readNextStartElement()) {
        if (href.isEmpty() && is(reader, kDav, u"href"))
            href = text(reader).trimmed();
        else
            reader.skipCurrentElement();
    }
    return href;
}

void readResourceType(QXmlStreamReader& reader, Entry& props)
{
    while (reader.readNextStartElement()) {
        if (is(reader, kDav, u"collection"))
            props.isCollection = true;
        else if (is(reader, kCardDav, u"addressbook"))
            props.isAddressBook = true;
        reader.skipCurrentElement();
    }
}

void readProp(QXmlStreamReader& reader, Entry& props)
{
    while (reader.readNextStartElement()) {
        if (is(reader, kDav, u"getetag")) {
            props.etag = text(reader).trimmed();
        } else if (is(reader, kDav, u"displayname")) {
            props.displayName = text(reader).trimmed();
        } else if (is(reader, kDav, u"getcontenttype")) {
            props.contentType = text(reader).trimmed();
        } else if (is(reader, kDav, u"resourcetype")) {
            readResourceType(reader, props);
        } else if (is(reader, kDav, u"current-user-principal")) {
            props.currentUserPrincipal = firstHref(reader);
        } else if (is(reader, kCardDav, u"addressbook-home-set")) {
            props.addressBookHome = firstHref(reader);
        } else if (is(reader, kCardDav, u"address-data")) {
            props.addressData = text(reader).toUtf8();
            // toUtf8() reserves three bytes a character; a multiget of thousands of cards would keep all that.
            props.addressData.squeeze();
            props.hasAddressData = true;
        } else {
            reader.skipCurrentElement();
        }
    }
}

// Only what a propstat reports as found is taken over; a 404 propstat lists the properties that are missing.
void takeFound(const Entry& props, Entry& found)
{
    if (!props.etag.isEmpty())
        found.etag = props.etag;
    if (!props.displayName.isEmpty())
        found.displayName = props.displayName;
    if (!props.contentType.isEmpty())
        found.contentType = props.contentType;
    if (!props.currentUserPrincipal.isEmpty())
        found.currentUserPrincipal = props.currentUserPrincipal;
    if (!props.addressBookHome.isEmpty())
        found.addressBookHome = props.addressBookHome;
    if (props.hasAddressData) {
        found.addressData = props.addressData;
        found.hasAddressData = true;
    }
    found.isCollection = found.isCollection || props.isCollection;
    found.isAddressBook = found.isAddressBook || props.isAddressBook;
}

struct PropstatStatus
{
    std::optional<int> found; // of the first 2xx propstat
    std::optional<int> first; // of the first propstat at all
};

void readPropstat(QXmlStreamReader& reader, Entry& found, PropstatStatus& statuses)
{
    // The status follows the properties it is about, so they wait until it is known.
    Entry props;
    int status = 0;
    while (reader.readNextStartElement()) {
        if (is(reader, kDav, u"prop"))
            readProp(reader, props);
        else if (is(reader, kDav, u"status"))
            status = statusCode(text(reader));
        else
            reader.skipCurrentElement();
    }
    if (!statuses.first)
        statuses.first = status;
    if (isSuccess(status)) {
        takeFound(props, found);
        if (!statuses.found)
            statuses.found = status;
    }
}

void readResponse(QXmlStreamReader& reader, QList<Entry>& entries)
{
    Entry found;
    QStringList hrefs;
    std::optional<int> ownStatus;
    PropstatStatus statuses;
    while (reader.readNextStartElement()) {
        if (is(reader, kDav, u"href")) {
            // A response with a status of its own may name several resources it applies to.
            const QString href = text(reader).trimmed();
            if (!href.isEmpty())
                hrefs.append(href);
        } else if (is(reader, kDav, u"status")) {
            ownStatus = statusCode(text(reader));
        } else if (is(reader, kDav, u"propstat")) {
            readPropstat(reader, found, statuses);
        } else {
            reader.skipCurrentElement();
        }
    }
    found.status = ownStatus.value_or(statuses.found.value_or(statuses.first.value_or(0)));
    // The strings are shared between the copies, not duplicated.
    for (const QString& href : std::as_const(hrefs)) {
        entries.append(found);
        entries.last().href = href;
    }
}

// The reply goes to the reader through a device, which it decodes a few kilobytes at a time; handed the bytes
// at once, it would first turn all of them into one UTF-16 copy of twice their size. The bytes themselves are
// read where they are, not copied.
struct ReplySource
{
    explicit ReplySource(QByteArrayView xml)
        : m_bytes(QByteArray::fromRawData(xml.data(), xml.size())), m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&m_buffer);
    }
    ReplySource(const ReplySource&) = delete;
    ReplySource& operator=(const ReplySource&) = delete;

    QByteArray m_bytes;
    QBuffer m_buffer;
    QXmlStreamReader reader;
};

} // namespace

MultiStatus parse(QByteArrayView xml)
{
    MultiStatus result;
    if (xml.trimmed().isEmpty()) {
        result.error = QStringLiteral("Antwort des Servers ist leer");
        return result;
    }
    ReplySource source(xml);
    QXmlStreamReader& reader = source.reader;
    if (!enterRoot(reader, kDav, u"multistatus") && !reader.hasError()) {
        const bool html = reader.isStartElement() && reader.name().compare(u"html", Qt::CaseInsensitive) == 0;
        reader.raiseError(html ? htmlPageError()
                               : QStringLiteral("Antwort des Servers ist keine WebDAV-Multistatus-Antwort"));
    }
    if (!reader.hasError()) {
        while (reader.readNextStartElement()) {
            if (is(reader, kDav, u"response"))
                readResponse(reader, result.entries);
            else if (is(reader, kDav, u"sync-token"))
                result.syncToken = text(reader).trimmed();
            else
                reader.skipCurrentElement();
        }
        finish(reader);
    }
    if (reader.hasError()) {
        result.entries.clear();
        result.syncToken.clear();
        result.error =
            reader.error() == QXmlStreamReader::CustomError
                ? reader.errorString()
                : QStringLiteral("Antwort des Servers ist kein gültiges XML (Zeile %1)").arg(reader.lineNumber());
        return result;
    }
    result.valid = true;
    return result;
}

QStringList errorConditions(QByteArrayView xml)
{
    ReplySource source(xml);
    QXmlStreamReader& reader = source.reader;
    if (!enterRoot(reader, kDav, u"error"))
        return {};
    QStringList conditions;
    while (reader.readNextStartElement()) {
        conditions.append(reader.name().toString());
        reader.skipCurrentElement();
    }
    finish(reader);
    if (reader.hasError())
        return {};
    return conditions;
}

} // namespace DavResponse
