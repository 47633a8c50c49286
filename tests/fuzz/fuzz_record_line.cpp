// One line: the reader never fails, and fields that the format can carry come back unchanged from the writer.
#include "FuzzCheck.h"
#include "platform/Windows1252.h"
#include "records/RecordLineFormat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    const QChar separator = QChar(char16_t(data[0] % 3 == 0 ? u'|' : data[0] % 3 == 1 ? u';' : u'\t'));
    const QString line = Windows1252::decode(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));

    const QStringList fields = RecordLineFormat::parseLine(line, separator);
    FUZZ_CHECK(!fields.isEmpty());

    // Fields cut from the input at line breaks, so they may hold separators and quotes; those the format
    // cannot carry are made carriable, and writer and reader must agree on the rest.
    QStringList chosen = line.split(u'\n');
    for (QString& field : chosen) {
        field.remove(u'\r');
        if (!RecordLineFormat::roundTrips(field, separator))
            field.remove(u'"');
    }
    FUZZ_CHECK(RecordLineFormat::parseLine(RecordLineFormat::formatLine(chosen, separator), separator) == chosen);
    return 0;
}
