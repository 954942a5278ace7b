/*
 * Supplies a graph that turns events into entries of a list kept per world. The graph text refers
 * to its condition by kTaskName, and the condition writes to whichever world is current when the
 * event arrives.
 */
#include "tests/support/recording_graph.h"

#include "engine/core/log.h"
#include "engine/graph/graph_task.h"

namespace support {

namespace {

// Records each event and never holds, so the graph stays in its one state.
class RecordEventCondition : public engine::ConditionTask {
  protected:
    bool OnCheck() override { return false; }
    void OnEvent(std::string_view name) override {
        RecordedGraphEvents& log = RecordedGraphEvents::Get();
        // Stored before the callback runs, so the callback already finds this event at the end of
        // the list.
        log.events.emplace_back(name);
        if (log.onEvent) log.onEvent(name);
    }
};

constexpr const char* kTaskName = "support.graph.RecordEvent";
constexpr const char* kGraph = R"({
  "start": "Listen",
  "states": [
    {"name": "Listen", "transitions": [{"to": "Never", "conditions": [{"task": "support.graph.RecordEvent"}]}]},
    {"name": "Never"}
  ]
})";

}  // namespace

RecordedGraphEvents& RecordedGraphEvents::Get() {
    return engine::WorldContext::Current()->GetOrAddService<RecordedGraphEvents>();
}

std::shared_ptr<const engine::GraphAsset> RecordingGraph() {
    // Must come before the load, which looks the task up by this name.
    engine::GraphTaskRegistry::Global().Register<RecordEventCondition>(kTaskName);
    std::shared_ptr<const engine::GraphAsset> asset;
    std::string error;
    if (!engine::TryLoadGraphAsset("recording", kGraph, asset, error))
        engine::LogError("The recording graph did not load: {}", error);
    return asset;
}

}  // namespace support
