#pragma once
// Configuration documents of the ad-server utility for the display-ads tests.

#include <string>

namespace publisher_test {

// One game entry; `extra` replaces the pair list member (pass "" to leave it out).
inline std::string GameEntry(const std::string& name, const std::string& scheme, const std::string& package,
                             const std::string& pairs = R"("KeyValuePairs":[{"key":"k","value":"v"}])") {
    std::string entry = R"({"GameName":")" + name + R"(","PropertyName":"prop","SchemeName":")" + scheme +
                        R"(","AdUnitId":"/unit/)" + name + R"(","Promo":"promo_)" + name +
                        R"(","PackageName":")" + package +
                        R"(","TimesPlayedThresholds":[5,10,20],"TimeSpentThresholds":[5,10,20],)"
                        R"("MoneySpentThresholds":[1,2])";
    if (!pairs.empty()) entry += "," + pairs;
    return entry + "}";
}

// A document with the given entries (joined by commas) and limit.
inline std::string ConfigDocument(const std::string& entries, int maxInstalledApps = -1) {
    return R"({"data":{"Version":1,"MaxInstalledApps":)" + std::to_string(maxInstalledApps) +
           R"(,"GameConfigs":[)" + entries + "]}}";
}

inline std::string ThisGame(const std::string& pairs = R"("KeyValuePairs":[{"key":"k","value":"v"}])") {
    return GameEntry("Zorbel", "zorbel", "com.zorbel.game", pairs);
}

inline const char* kConfigPath = "/papi/v2/config/dfputility";

}  // namespace publisher_test
