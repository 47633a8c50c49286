#pragma once

#include <QString>

// What the link of a record (field 17) names.
namespace LinkTarget {

enum class Kind
{
    File,
    Folder,
    WebAddress,
    Unknown
};

// An existing file or folder first, so a local file named "www.x" opens as a file; then a web address
// beginning with "www.", "http:" or "https:" in any letter case.
Kind classify(const QString& link);

} // namespace LinkTarget
