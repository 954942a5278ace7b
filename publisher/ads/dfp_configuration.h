#pragma once
// The records of the ad-server utility's remote configuration document: one entry per game of the
// maker, with its ad unit, targeting pairs and play-counter thresholds. Member names are the
// document's (case-sensitive); members missing from the document keep the defaults below.

#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"

struct DFPKeyValue {
    std::string key;
    std::string value;

    static void Reflect(engine::TypeBuilder<DFPKeyValue>& t) {
        t.Field("key", &DFPKeyValue::key).Field("value", &DFPKeyValue::value);
    }
};

struct DFPGameConfiguration {
    std::string GameName;
    std::string PropertyName;
    std::string SchemeName;
    std::string AdUnitId;
    std::string Promo;
    std::string PackageName;
    std::vector<int> TimesPlayedThresholds;
    std::vector<int> TimeSpentThresholds;
    std::vector<int> MoneySpentThresholds;
    std::vector<DFPKeyValue> KeyValuePairs;
    // False when the document has no "KeyValuePairs" for this entry (set by the reader, not stored).
    bool hasKeyValuePairs = true;

    static void Reflect(engine::TypeBuilder<DFPGameConfiguration>& t) {
        t.Field("GameName", &DFPGameConfiguration::GameName)
            .Field("PropertyName", &DFPGameConfiguration::PropertyName)
            .Field("SchemeName", &DFPGameConfiguration::SchemeName)
            .Field("AdUnitId", &DFPGameConfiguration::AdUnitId)
            .Field("Promo", &DFPGameConfiguration::Promo)
            .Field("PackageName", &DFPGameConfiguration::PackageName)
            .Field("TimesPlayedThresholds", &DFPGameConfiguration::TimesPlayedThresholds)
            .Field("TimeSpentThresholds", &DFPGameConfiguration::TimeSpentThresholds)
            .Field("MoneySpentThresholds", &DFPGameConfiguration::MoneySpentThresholds)
            .Field("KeyValuePairs", &DFPGameConfiguration::KeyValuePairs);
    }
};

struct DFPConfiguration {
    static constexpr int UNLIMITED_APPS = -1;

    int Version = 0;
    std::vector<DFPGameConfiguration> GameConfigs;
    // At most this many installed apps are reported; negative: no limit; 0: none.
    int MaxInstalledApps = UNLIMITED_APPS;

    // The `PackageName` of every entry, in order.
    std::vector<std::string> GetPackages() const;
    // For each installed package in order, the `SchemeName` of every entry with that package.
    std::vector<std::string> GetSchemeNamesFromAndroidPackages(
        const std::vector<std::string>& packageList) const;
    // The first entry whose `GameName` equals `name` exactly; null when none.
    const DFPGameConfiguration* GetGameConfigByName(const std::string& name) const;
    std::vector<std::string> GetGameSchemes() const;

    // Reads the "data" property of a document; false with the reason in `error` (`out` unchanged).
    static bool TryRead(const std::string& document, DFPConfiguration& out, std::string& error);

    static void Reflect(engine::TypeBuilder<DFPConfiguration>& t) {
        t.Field("Version", &DFPConfiguration::Version)
            .Field("GameConfigs", &DFPConfiguration::GameConfigs)
            .Field("MaxInstalledApps", &DFPConfiguration::MaxInstalledApps);
    }
};
