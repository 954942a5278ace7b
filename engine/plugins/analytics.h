#pragma once
// The simulated analytics SDK: app-lifecycle reporting. The context (the SDK takes the current
// activity) is set once, lifecycle data is collected with a table of context values at start and on
// every resume, and collection is paused when the app pauses. Every call is recorded with its table.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plugins/call_log.h"
#include "engine/scene/world.h"

namespace engine {

using AnalyticsContextData = std::map<std::string, std::string>;

// The analytics SDK of one world (world service).
class Analytics final : public WorldService {
  public:
    static constexpr std::string_view kTarget = "Analytics";

    static Analytics& Get(World& world);

    void SetContext();
    // Collecting before SetContext is recorded as well, with a warning.
    void CollectLifecycleData(const AnalyticsContextData& contextData);
    void PauseCollectingLifecycleData();

    bool HasContext() const { return hasContext_; }
    bool IsCollecting() const { return collecting_; }
    // The table of every collect, in order.
    const std::vector<AnalyticsContextData>& Collections() const { return collections_; }
    // Calls in order; a collect's arguments are its table as "key=value", by key.
    const CallLog& Calls() const { return calls_; }

  private:
    bool hasContext_ = false;
    bool collecting_ = false;
    std::vector<AnalyticsContextData> collections_;
    CallLog calls_;
};

}  // namespace engine
