// config.ini: reading never fails, and writing one key changes exactly that key: every other line stays,
// and the value reads back, as from the same lines read anew.
#include "FuzzCheck.h"
#include "config/IniDocument.h"
#include "platform/Windows1252.h"

#include <QByteArray>

namespace {

// Section and key names the program itself uses are plain words; derive such a name from the input.
QString plainName(const QByteArray& bytes, int offset)
{
    static const char* const names[] = {"Dateien", "Header", "ListView", "Sonstiges", "Datei1", "Spaltenbreite",
                                        "Kennwort", "Neu"};
    return QString::fromLatin1(names[(bytes.isEmpty() ? 0 : quint8(bytes[offset % bytes.size()])) % 8]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniDocument original = IniDocument::fromText(Windows1252::decode(bytes));

    const QString section = plainName(bytes, 0);
    const QString key = plainName(bytes, 1);
    const QString value = QStringLiteral("wert-%1").arg(size);
    IniDocument changed = original;
    FUZZ_CHECK(changed.setValue(section, key, value));
    FUZZ_CHECK(changed.value(section, key) == value);

    const QStringList& before = original.lines();
    const QStringList& after = changed.lines();
    if (original.contains(section, key)) {
        // Replaced in place: the same number of lines, exactly one of them different (or none, same value).
        FUZZ_CHECK(after.size() == before.size());
        int differing = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            differing += before[i] != after[i];
        FUZZ_CHECK(differing <= 1);
    } else {
        // Added: every old line is still there, in order, and at most a blank line, a section line and the
        // entry are new.
        FUZZ_CHECK(after.size() > before.size() && after.size() <= before.size() + 3);
        qsizetype j = 0;
        for (qsizetype i = 0; i < after.size() && j < before.size(); ++i) {
            if (after[i] == before[j])
                ++j;
        }
        FUZZ_CHECK(j == before.size());
    }

    // The document answers after the write as one read anew from its lines.
    const IniDocument fresh(after);
    FUZZ_CHECK(fresh.value(section, key) == changed.value(section, key));
    FUZZ_CHECK(fresh.value(section, QStringLiteral("Datei1")) == changed.value(section, QStringLiteral("Datei1")));

    // Other keys read as before, unless the new entry shadows a key of the same name.
    const QString otherKey = key == QStringLiteral("Datei1") ? QStringLiteral("Datei2") : QStringLiteral("Datei1");
    FUZZ_CHECK(original.value(section, otherKey) == changed.value(section, otherKey));
    return 0;
}
