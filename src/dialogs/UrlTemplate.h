#pragma once

#include <QList>
#include <QString>

#include <utility>

// The web look-ups' URL templates with placeholders such as "[Ort]".
namespace UrlTemplate {

// Replaces each placeholder (in the given order, without regard to letter case) by its value. Blanks
// and umlauts go in as they are; "%", "&", "#", "?" and "+" are percent-encoded so a value such as
// "Müller & Söhne" stays one search term. Placeholders not given stay as typed.
QString fill(const QString& text, const QList<std::pair<QString, QString>>& values);

} // namespace UrlTemplate
