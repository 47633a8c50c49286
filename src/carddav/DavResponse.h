#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// What a WebDAV server's 207 Multi-Status reply says (PROPFIND, REPORT addressbook-multiget and
// sync-collection), reduced to what an address book client asks for.
namespace DavResponse {

struct Entry
{
    QString href;           // as the server wrote it (percent-encoded path or absolute URL), trimmed
    int status = 200;       // the <response>'s own <status> (e.g. 404 for a member removed in a sync-collection);
                            // else that of the propstat that carried the found properties (200); 0 if unreadable
    QString etag;           // DAV:getetag with its quotes, as sent (e.g. "\"abc\"" or W/"x"), trimmed; empty if none
    QByteArray addressData; // CARDDAV:address-data, the vCard text as UTF-8 bytes (entities and CDATA undone)
    bool hasAddressData = false;
    bool isCollection = false;    // DAV:resourcetype contains DAV:collection
    bool isAddressBook = false;   // DAV:resourcetype contains CARDDAV:addressbook
    QString displayName;          // DAV:displayname
    QString currentUserPrincipal; // href inside DAV:current-user-principal
    QString addressBookHome;      // first href inside CARDDAV:addressbook-home-set
    QString contentType;          // DAV:getcontenttype
};

struct MultiStatus
{
    bool valid = false; // a well-formed DAV:multistatus document
    QString
        error; // why not, German, short, for a log line (e.g. "Antwort des Servers ist kein gültiges XML (Zeile 3)")
    QList<Entry> entries;
    QString syncToken; // DAV:sync-token directly under multistatus (sync-collection)
};

MultiStatus parse(QByteArrayView xml);

// A DAV:error body (e.g. <D:error><D:valid-sync-token/></D:error> of a 403/409): the local names of its child
// elements, e.g. {"valid-sync-token"}. Empty when the body is no such document.
QStringList errorConditions(QByteArrayView xml);

} // namespace DavResponse
