// Date fields: any text either fails or gives a valid date, and a date written by the program reads
// back as itself.
#include "FuzzCheck.h"
#include "platform/Windows1252.h"
#include "records/DateText.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = Windows1252::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto parsed = DateText::parse(text);
    if (parsed) {
        FUZZ_CHECK(parsed->isValid());
        FUZZ_CHECK(parsed->year() >= 1 && parsed->year() <= 9999);
        const QString written = DateText::format(*parsed);
        if (parsed->year() >= 1000)
            FUZZ_CHECK(DateText::parse(written) == parsed);
    }
    FUZZ_CHECK(DateText::pickerDate(text).isValid());
    return 0;
}
