/*
 * Splits a recipient field at commas that stand outside a quoted name, trims each entry and drops
 * the empty ones. It then reads every entry in angle-bracket form, in parenthesis form or as a
 * bare address.
 */
#include "AddressList.h"

#include <QStringList>

namespace AddressList {

namespace {

QStringList splitEntries(const QString& text)
{
    QStringList entries;
    QString current;
    int quotes = 0;
    for (const QChar c : text) {
        if (c == u',' && quotes != 1) {
            entries.append(current);
            current.clear();
            quotes = 0;
            continue;
        }
        if (c == u'"')
            ++quotes;
        current.append(c);
    }
    entries.append(current);
    return entries;
}

QString unquoted(QString name)
{
    name = name.trimmed();
    // Pairs of quotes are peeled off again and again, so "'Ann'" gives Ann.
    while (name.size() >= 2 &&
           ((name.startsWith(u'"') && name.endsWith(u'"')) || (name.startsWith(u'\'') && name.endsWith(u'\'')))) {
        name = name.mid(1, name.size() - 2).trimmed();
    }
    return name;
}

MailAddress parseEntry(const QString& entry)
{
    if (entry.endsWith(u'>')) {
        const qsizetype open = entry.indexOf(u'<');
        if (open >= 0)
            return {unquoted(entry.left(open)), entry.mid(open + 1, entry.size() - open - 2).trimmed()};
    }
    if (entry.endsWith(u')')) {
        const qsizetype open = entry.indexOf(u'(');
        if (open >= 0)
            return {unquoted(entry.mid(open + 1, entry.size() - open - 2)), entry.left(open).trimmed()};
    }
    return {QString(), entry};
}

} // namespace

QList<MailAddress> parse(const QString& text)
{
    QList<MailAddress> addresses;
    for (const QString& raw : splitEntries(text)) {
        const QString entry = raw.trimmed();
        if (!entry.isEmpty())
            addresses.append(parseEntry(entry));
    }
    return addresses;
}

} // namespace AddressList
