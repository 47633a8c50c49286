/*
 * Checks whether an error text contains any of four fixed markers; the "Code: N." ones match the
 * ending that KonturaApplication::notify adds to std::system_error messages.
 */
#include "ErrorFilter.h"

#include <array>

namespace ErrorFilter {

bool isSilenced(const QString& message)
{
    static const std::array<QString, 4> silenced = {
        QStringLiteral("Code: 5."),
        QStringLiteral("Code: 6."),
        QStringLiteral("Code: 1447."),
        QStringLiteral("Ein Aufruf einer Betriebssystemfunktion"),
    };
    for (const QString& marker : silenced) {
        if (message.contains(marker))
            return true;
    }
    return false;
}

} // namespace ErrorFilter
