#pragma once

#include <QByteArray>
#include <QString>

// The line rules vCard (RFC 2426, RFC 6350) and iCalendar (RFC 5545) share: escaping of text values
// and folding of long content lines.
namespace ContentLine {

// A text value as it goes into a line: backslash, comma and semicolon get a backslash, a line break
// (CR LF, LF or a lone CR) becomes "\n". With dropControls, other control characters but the tab are
// left out, as iCalendar's TEXT allows none.
QString escapeText(QStringView value, bool dropControls = false);

// One content line in UTF-8, folded so no physical line is longer than 75 octets (the line break not
// counted): a continuation starts with one blank, and a UTF-8 sequence is never cut in two. Ends with
// CR LF.
QByteArray fold(QByteArrayView line);

} // namespace ContentLine
