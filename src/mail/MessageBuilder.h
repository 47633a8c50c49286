#pragma once

#include "MailMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// The text of a mail as it goes over the wire after DATA: header lines, an empty line, the body.
// Every line is 7-bit ASCII: header words outside ASCII are encoded (RFC 2047), a body outside ASCII is
// declared as UTF-8 and sent quoted-printable, attachments in Base64.
namespace MessageBuilder {

inline constexpr char kBoundary[] = "=_NextPart_2rfkindysadvnqw3nerasdf";

// The lines without their line ends and before dot-stuffing. nullopt when an attachment cannot be
// read; error then names it.
std::optional<QList<QByteArray>> build(const MailMessage& message, const QDateTime& now, QString* error = nullptr);

// A header value: unchanged when it is ASCII, else encoded words (ISO-8859-1 where that holds the
// text, UTF-8 otherwise), split so that no word is longer than 75 characters.
QByteArray encodeHeaderText(const QString& text);

// An address list for a header: ", " between entries, a named entry as name <address>.
QByteArray formatAddresses(const QList<MailAddress>& addresses);

// The Date header's value, e.g. "Sun, 13 Dec 2026 12:00:00 +0100".
QByteArray dateValue(const QDateTime& when);

// Quoted-printable lines (RFC 2045) for one text line in UTF-8; soft breaks keep each under 77 characters.
QList<QByteArray> quotedPrintable(const QString& line);

} // namespace MessageBuilder
