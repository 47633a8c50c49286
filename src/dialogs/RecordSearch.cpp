#include "RecordSearch.h"

#include "records/SearchText.h"

#include <algorithm>

namespace RecordSearch {

namespace {

bool matchesAll(const AddressRecord& record, const QList<QByteArray>& words)
{
    const QByteArrayView text = record.searchText();
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QByteArray& word) { return SearchText::contains(text, word); });
}

// The words folded once. Empty when a word is empty (it is in no field) or holds a character no record
// can hold (it is in none either).
QList<QByteArray> prepared(const QStringList& words)
{
    QList<QByteArray> result;
    for (const QString& text : words) {
        const auto word = SearchText::word(text);
        if (text.isEmpty() || !word)
            return {};
        result.append(*word);
    }
    return result;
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
    const QList<QByteArray> wordsToFind = prepared(words);
    return !wordsToFind.isEmpty() && matchesAll(record, wordsToFind);
}

QList<int> search(const QList<AddressRecord>& records, const QStringList& words)
{
    QList<int> found;
    const QList<QByteArray> searched = prepared(words);
    if (searched.isEmpty())
        return found;
    for (int i = 0; i < records.size(); ++i) {
        // Each record lives elsewhere on the heap: asking early for the start of a record further on
        // (its search text comes first) hides the wait.
        if (i + 16 < records.size()) {
            if (const auto* next = static_cast<const char*>(records[i + 16].storage())) {
                __builtin_prefetch(next);
                __builtin_prefetch(next + 64);
                __builtin_prefetch(next + 128);
            }
        }
        if (matchesAll(records[i], searched))
            found.append(i);
    }
    return found;
}

} // namespace RecordSearch
