#pragma once

#include <QString>

// The mail password is stored as decimal digit groups, one three-digit group per byte, run through a
// 16-bit key stream. This only keeps the password from being read at a glance; the real protection is
// the owner-only permission of config.ini.
namespace PasswordScrambler {

// At most 85 bytes (255 digits) are kept; characters are taken as their Windows-1252 bytes. A password
// with a character Windows-1252 cannot hold gives the empty text: the editors refuse such input.
QString scrambleText(const QString& password);

// Reverses scrambleText. Any group that is not a number gives the empty password.
QString unscrambleText(const QString& stored);

} // namespace PasswordScrambler
