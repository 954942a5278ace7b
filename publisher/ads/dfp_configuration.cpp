/*
 * Answers lookups over the list of game entries and fills that list from a JSON document. The
 * lookups scan the entries in document order, and `TryRead` replaces a configuration only after
 * the whole read has succeeded.
 */
#include "publisher/ads/dfp_configuration.h"

#include "engine/io/json_document.h"

std::vector<std::string> DFPConfiguration::GetPackages() const {
    std::vector<std::string> packages;
    for (const DFPGameConfiguration& entry : GameConfigs) packages.push_back(entry.PackageName);
    return packages;
}

// The result follows the order of `packageList`. An unknown package adds nothing, and a package
// shared by two entries adds both scheme names.
std::vector<std::string> DFPConfiguration::GetSchemeNamesFromAndroidPackages(
    const std::vector<std::string>& packageList) const {
    std::vector<std::string> schemes;
    for (const std::string& package : packageList)
        for (const DFPGameConfiguration& entry : GameConfigs)
            if (entry.PackageName == package) schemes.push_back(entry.SchemeName);
    return schemes;
}

// The first exact match wins. The pointer leads into `GameConfigs`, so it is valid only until that
// list is changed or destroyed.
const DFPGameConfiguration* DFPConfiguration::GetGameConfigByName(const std::string& name) const {
    for (const DFPGameConfiguration& entry : GameConfigs)
        if (entry.GameName == name) return &entry;
    return nullptr;
}

std::vector<std::string> DFPConfiguration::GetGameSchemes() const {
    std::vector<std::string> schemes;
    for (const DFPGameConfiguration& entry : GameConfigs) schemes.push_back(entry.SchemeName);
    return schemes;
}

bool DFPConfiguration::TryRead(const std::string& document, DFPConfiguration& out, std::string& error) {
    DFPConfiguration read;
    if (!engine::TryReadProperty(document, "data", read, error)) return false;
    // An entry without a pair list is told apart from one with an empty list.
    engine::Json parsed;
    if (!engine::TryParseJson(document, parsed, error)) return false;
    const engine::Json* data = engine::FindJsonProperty(parsed, "data", error);
    if (data == nullptr) return false;
    const auto games = data->find("GameConfigs");
    if (games != data->end() && games->is_array()) {
        // Entries are paired by index, bounded by both lists. `"KeyValuePairs": []` sets the flag
        // to true, a missing key to false, though both leave an empty list.
        for (std::size_t i = 0; i < read.GameConfigs.size() && i < games->size(); ++i) {
            const engine::Json& entry = (*games)[i];
            read.GameConfigs[i].hasKeyValuePairs = entry.is_object() && entry.contains("KeyValuePairs");
        }
    }
    out = std::move(read);
    return true;
}
