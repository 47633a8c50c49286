#include "ConfigFile.h"

#include "DefaultConfig.h"
#include "IniDocument.h"

namespace ConfigFile {

bool createDefault(const QString& path, QString* error)
{
    return IniDocument(DefaultConfig::fileLines()).save(path, error);
}

bool upgrade(const QString& path)
{
    auto document = IniDocument::load(path);
    if (!document)
        return false;
    if (!DefaultConfig::upgrade(*document))
        return true;
    return document->save(path);
}

std::optional<Settings> readSettings(const QString& path, QString* error)
{
    const auto document = IniDocument::load(path, error);
    if (!document)
        return std::nullopt;
    return Settings::read(*document);
}

bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value, QString* error)
{
    auto document = IniDocument::load(path, error);
    if (!document)
        return false;
    if (!document->setValue(section, key, value)) {
        if (error)
            *error = QStringLiteral("Ein Wert darf keinen Zeilenumbruch enthalten.");
        return false;
    }
    return document->save(path, error);
}

} // namespace ConfigFile
