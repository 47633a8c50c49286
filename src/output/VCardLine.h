#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The line-level rules vCard 3.0 (RFC 2426) and 4.0 (RFC 6350) share: escaping of text values and
// folding of long lines.
namespace VCardLine {

// A text value as it goes into a line: backslash, comma and semicolon get a backslash, a line break
// (CR LF, LF or a lone CR) becomes "\n".
QString escapeText(QStringView value);

// Reverses escapeText: "\\", "\,", "\;" and "\n" or "\N". A backslash before any other character is kept
// with it, as written; older cards (2.1) escape only "\\", "\;", "\," and the "\<", "\>" some phones add,
// so for them withLineBreaks is false and "\n" stays as it is.
QString unescapeText(QStringView value, bool withLineBreaks = true);

// The parts of a structured value (N, ADR, ORG) split at semicolons that carry no backslash, each part
// still escaped.
QStringList splitComponents(QStringView value);

// One content line in UTF-8, folded so no physical line is longer than 75 octets (the line break not
// counted): a continuation starts with one blank, and a UTF-8 sequence is never cut in two. Ends with
// CR LF.
QByteArray fold(QByteArrayView line);

} // namespace VCardLine
