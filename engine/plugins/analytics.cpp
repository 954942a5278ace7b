/*
 * Records lifecycle reporting twice over, as text in the call log and as whole tables in
 * `collections_`, next to flags for context and collecting.
 */
#include "engine/plugins/analytics.h"

#include "engine/core/log.h"

namespace engine {

Analytics& Analytics::Get(World& world) {
    return world.GetOrAddService<Analytics>();
}

void Analytics::SetContext() {
    calls_.Record(std::string(kTarget), "setContext");
    hasContext_ = true;
}

void Analytics::CollectLifecycleData(const AnalyticsContextData& contextData) {
    std::vector<std::string> args;
    for (const auto& [key, value] : contextData) args.push_back(key + "=" + value);
    calls_.Record(std::string(kTarget), "collectLifecycleData", std::move(args));
    // A warning does not stop the collect: the table is still kept and collecting still starts.
    if (!hasContext_) LogWarning("Analytics: lifecycle data collected before the context was set");
    collecting_ = true;
    collections_.push_back(contextData);
}

void Analytics::PauseCollectingLifecycleData() {
    calls_.Record(std::string(kTarget), "pauseCollectingLifecycleData");
    collecting_ = false;
}

}  // namespace engine
