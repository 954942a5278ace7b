#pragma once
// `DFPKeyValues`: the three play counters kept in the preference store (minutes played, runs,
// money spent), read once when loaded and written once when the app quits, and their targeting
// buckets against the thresholds of this game's configuration entry.

#include <memory>
#include <string>
#include <vector>

#include "publisher/ads/dfp_configuration.h"

class DFPKeyValues {
  public:
    // The shared counters object used by the interstitial component; made on first use.
    static const std::shared_ptr<DFPKeyValues>& Instance();
    static void ResetForTests();

    // Reads the thresholds of `gameConfig` and the stored counters; a warning and nothing more
    // without an entry.
    void LoadValues(const DFPGameConfiguration* gameConfig);
    bool IsLoaded() const { return loaded; }

    std::string getTimeSpent() const;
    std::string getTimesPlayed() const;
    std::string getMoneySpent() const;
    void saveTimeSpent();
    void saveTimesPlayed();
    void saveMoneySpent();

    // The bucket of `value` among `thresholds` as decimal text; `value` itself for an empty list.
    static std::string Bucket(const std::vector<int>& thresholds, int value);

    std::vector<int> timesPlayedThresholds;
    std::vector<int> timeSpentThresholds;
    std::vector<int> moneySpentThresholds;
    std::string timespent = "timespent";
    std::string timesplayed = "timesplayed";
    std::string moneyspent = "moneyspent";
    int timespentOld = 0;
    int timesplayedOld = 0;
    int moneyspentOld = 0;
    // Time::realtimeSinceStartup at the load: play time runs on the monotonic clock.
    double startTime = 0.0;
    int moneyspentCurrent = 0;

  private:
    bool loaded = false;
};
