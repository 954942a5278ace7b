/*
 * Turns the stored play counters into targeting buckets and writes them back increased by the
 * current session. LoadValues has to run first: it copies the thresholds, reads the totals of
 * earlier runs and marks the start of play time. The getters bucket those earlier totals, so the
 * current session does not move a bucket. The save methods write old total plus session and leave
 * the loaded totals alone, so a repeated save does not count twice.
 */
#include "publisher/ads/dfp_key_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/preferences.h"

namespace {

std::shared_ptr<DFPKeyValues>& SharedInstance() {
    static std::shared_ptr<DFPKeyValues> instance;
    return instance;
}

// a + b, held at the int range.
int SaturatingAdd(int a, long long b) {
    // The sum is formed in 64 bits, so 2147483647 + 1 is held correctly there and cut back to
    // 2147483647 instead of overflowing.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int LoadCounter(const std::string& key, const char* format) {
    if (!engine::Preferences::HasKey(key)) return 0;
    const int value = engine::Preferences::GetInt(key, 0);
    engine::LogInfo(fmt::runtime(format), value);
    return value;
}

}  // namespace

const std::shared_ptr<DFPKeyValues>& DFPKeyValues::Instance() {
    std::shared_ptr<DFPKeyValues>& instance = SharedInstance();
    if (!instance) instance = std::make_shared<DFPKeyValues>();
    return instance;
}

void DFPKeyValues::ResetForTests() {
    SharedInstance().reset();
}

void DFPKeyValues::LoadValues(const DFPGameConfiguration* gameConfig) {
    if (gameConfig == nullptr) {
        engine::LogWarning("DFPGameConfiguration is null!");
        return;
    }
    timesPlayedThresholds = gameConfig->TimesPlayedThresholds;
    timeSpentThresholds = gameConfig->TimeSpentThresholds;
    moneySpentThresholds = gameConfig->MoneySpentThresholds;
    // Loading again restarts the session from here, so anything not saved before that is left out
    // of the totals.
    startTime = engine::Time::realtimeSinceStartup();
    timespentOld = LoadCounter(timespent, "loaded {} minutes timespent");
    timesplayedOld = LoadCounter(timesplayed, "loaded {} timesplayed");
    moneyspentOld = LoadCounter(moneyspent, "loaded {} money spent");
    moneyspentCurrent = 0;
    loaded = true;
}

// With ascending thresholds, bucket i runs from t[i] up to but excluding t[i + 1]; values below
// t[0] share bucket 0 and the last bucket is open-ended. With {1, 5, 10}, 0 and 4 give "0", 5
// gives "1" and 12 gives "2".
std::string DFPKeyValues::Bucket(const std::vector<int>& t, int v) {
    if (t.empty()) return std::to_string(v);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] >= v && t[i] == t[0]) return std::to_string(i);
        if (i + 1 == t.size()) return std::to_string(i);
        if (t[i] <= v && v < t[i + 1]) return std::to_string(i);
    }
    return std::to_string(t.size() - 1);
}

std::string DFPKeyValues::getTimeSpent() const {
    return Bucket(timeSpentThresholds, timespentOld);
}

std::string DFPKeyValues::getTimesPlayed() const {
    return Bucket(timesPlayedThresholds, timesplayedOld);
}

std::string DFPKeyValues::getMoneySpent() const {
    return Bucket(moneySpentThresholds, moneyspentOld);
}

void DFPKeyValues::saveTimeSpent() {
    const double seconds = std::max(0.0, engine::Time::realtimeSinceStartup() - startTime);
    // Halves go to the even number (1.5 -> 2, 2.5 -> 2).
    const double minutes = std::nearbyint(seconds / 60.0);
    // The cap comes before the cast because converting a double beyond the long long range is
    // undefined; SaturatingAdd then limits the total.
    const long long whole = minutes > 1e12 ? static_cast<long long>(1e12) : static_cast<long long>(minutes);
    const int value = SaturatingAdd(timespentOld, whole);
    engine::Preferences::SetInt(timespent, value);
    engine::LogInfo("saved {} minutes timespent", value);
}

void DFPKeyValues::saveTimesPlayed() {
    const int value = SaturatingAdd(timesplayedOld, 1);
    engine::Preferences::SetInt(timesplayed, value);
    engine::LogInfo("saved {} timesplayed", value);
}

void DFPKeyValues::saveMoneySpent() {
    const int value = SaturatingAdd(moneyspentOld, moneyspentCurrent);
    engine::Preferences::SetInt(moneyspent, value);
    engine::LogInfo("saved {} money spent", value);
}
