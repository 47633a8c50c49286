#pragma once

#include "MailMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// The text of a mail as it goes over the wire after DATA: header lines, an empty line, the body.
// Every line is 7-bit ASCII and at most 998 octets long: header words outside ASCII are encoded
// (RFC 2047), a body outside ASCII or with overlong lines is declared as UTF-8 and sent
// quoted-printable, attachment names follow RFC 2231 where a quoted string cannot hold them,
// attachments go in Base64.
namespace MessageBuilder {

inline constexpr char kBoundary[] = "=_NextPart_2rfkindysadvnqw3nerasdf";

// The lines without their line ends and before dot-stuffing. nullopt when an attachment cannot be
// read; error then names it.
std::optional<QList<QByteArray>> build(const MailMessage& message, const QDateTime& now, QString* error = nullptr);

// A header value: unchanged when it is printable ASCII that no reader could take for an encoded
// word, else encoded words (see encodedWords).
QByteArray encodeHeaderText(const QString& text);

// The text as Q-encoded words (ISO-8859-1 where that holds the text, UTF-8 otherwise), each short
// enough to stand on one folded header line of at most 78 characters.
QList<QByteArray> encodedWords(const QString& text);

// An address list for a header: ", " between entries, a named entry as name <address>.
QByteArray formatAddresses(const QList<MailAddress>& addresses);

// The Date header's value, e.g. "Sun, 13 Dec 2026 12:00:00 +0100".
QByteArray dateValue(const QDateTime& when);

// The Message-ID header's value, <random@domain>: the domain of the sender's address in its ASCII
// form, else the local host name, else "localhost".
QByteArray messageId(const QString& senderAddress, const QString& localHostName);

// Quoted-printable lines (RFC 2045) for one text line in UTF-8; soft breaks keep each under 77 characters.
QList<QByteArray> quotedPrintable(const QString& line);

} // namespace MessageBuilder
