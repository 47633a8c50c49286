/*
 * Splits and joins lists kept in one string with "|" after every item. items() always returns
 * exactly count entries, padding missing ones with empty strings; item() takes entry k - 1 of
 * those.
 */
#include "CaptionList.h"

namespace CaptionList {

QString item(QStringView list, int k)
{
    return items(list, k).value(k - 1);
}

QStringList items(QStringView list, int count)
{
    QStringList result;
    result.reserve(count);
    qsizetype start = 0;
    while (result.size() < count) {
        const qsizetype bar = list.indexOf(u'|', start);
        if (bar < 0)
            break;
        result.append(list.sliced(start, bar - start).toString());
        start = bar + 1;
    }
    // Text after the last "|" is dropped: "a|b" with count 3 gives "a", "", "".
    while (result.size() < count)
        result.append(QString());
    return result;
}

QString join(const QStringList& items)
{
    QString text;
    for (const QString& item : items)
        text += item + u'|';
    return text;
}

} // namespace CaptionList
