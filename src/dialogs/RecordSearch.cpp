#include "RecordSearch.h"

#include <QStringMatcher>

namespace RecordSearch {

namespace {

bool matchesAll(const AddressRecord& record, const QList<QStringMatcher>& matchers)
{
    for (const QStringMatcher& matcher : matchers) {
        bool found = false;
        for (const QString& field : record.fields()) {
            if (matcher.indexIn(field) >= 0) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QList<QStringMatcher> matchersFor(const QStringList& words)
{
    QList<QStringMatcher> matchers;
    for (const QString& word : words) {
        // An empty word is in every text to QStringMatcher; to the search it is in none.
        if (word.isEmpty())
            return {};
        matchers.append(QStringMatcher(word, Qt::CaseInsensitive));
    }
    return matchers;
}

} // namespace

QStringList splitWords(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    QString rest = text.mid(begin, end - begin);
    QStringList words;
    qsizetype space;
    while ((space = rest.indexOf(u' ')) >= 0) {
        words.append(rest.left(space));
        rest = rest.mid(space + 1);
        qsizetype blanks = 0;
        while (blanks < rest.size() && rest[blanks] == u' ')
            ++blanks;
        rest = rest.mid(blanks);
    }
    words.append(rest);
    return words;
}

bool matches(const AddressRecord& record, const QStringList& words)
{
    const QList<QStringMatcher> matchers = matchersFor(words);
    return !matchers.isEmpty() && matchesAll(record, matchers);
}

QList<int> search(const QList<AddressRecord>& records, const QStringList& words)
{
    QList<int> found;
    const QList<QStringMatcher> matchers = matchersFor(words);
    if (matchers.isEmpty())
        return found;
    for (int i = 0; i < records.size(); ++i) {
        if (matchesAll(records[i], matchers))
            found.append(i);
    }
    return found;
}

} // namespace RecordSearch
