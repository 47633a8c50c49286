#pragma once

#include <QString>
#include <QStringList>

// Lists stored in one configuration value, every item followed by "|" (the last one too).
namespace CaptionList {

// Item k (from 1) is the text between the (k-1)-th and the k-th "|"; an item beyond the last "|" is empty.
QString item(QStringView list, int k);

// The first count items.
QStringList items(QStringView list, int count);

// Items joined with "|" after each, the last one included.
QString join(const QStringList& items);

} // namespace CaptionList
