// The stored password: unscrambling any value never fails, and a value the program wrote reads back
// as the password it came from.
#include "FuzzCheck.h"
#include "config/PasswordScrambler.h"
#include "platform/Windows1252.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString asStored = QString::fromLatin1(bytes.data(), bytes.size());
    const QString password = PasswordScrambler::unscrambleText(asStored);
    FUZZ_CHECK(password.size() <= 85);

    const QString original = Windows1252::decode(bytes);
    const QString stored = PasswordScrambler::scrambleText(original);
    FUZZ_CHECK(stored.size() == std::min<qsizetype>(original.size(), 85) * 3);
    FUZZ_CHECK(PasswordScrambler::unscrambleText(stored) == original.left(85));
    return 0;
}
