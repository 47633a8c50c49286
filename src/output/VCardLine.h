#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading vCard lines (3.0, RFC 2426, and 4.0, RFC 6350); writing them is ContentLine's.
namespace VCardLine {

// Reverses ContentLine::escapeText: "\\", "\,", "\;" and "\n" or "\N". A backslash before any other character is kept
// with it, as written; older cards (2.1) escape only "\\", "\;", "\," and the "\<", "\>" some phones add,
// so for them withLineBreaks is false and "\n" stays as it is.
QString unescapeText(QStringView value, bool withLineBreaks = true);

// The parts of a structured value (N, ADR, ORG) split at semicolons that carry no backslash, each part
// still escaped.
QStringList splitComponents(QStringView value);

} // namespace VCardLine
