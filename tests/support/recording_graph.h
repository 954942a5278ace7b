#pragma once
// A graph that records every event its owner is sent, for tests of code that talks to a screen's
// graph. The events of all recording owners of the current world go to one list, in the order
// they were sent; `onEvent`, when set, runs as each one arrives, so a test can look at the scene
// at the moment of the send.
//
//     engine::GraphOwner& owner = object.AddComponent<engine::GraphOwner>();
//     owner.SetGraph(support::RecordingGraph());
//     ...
//     EXPECT_EQ(support::RecordedGraphEvents::Get().events, std::vector<std::string>{"GO"});

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_context.h"
#include "engine/graph/graph_asset.h"

namespace support {

class RecordedGraphEvents final : public engine::WorldService {
  public:
    // The current world's list.
    static RecordedGraphEvents& Get();

    std::vector<std::string> events;
    std::function<void(std::string_view)> onEvent;
};

// A one-state graph whose only condition records the events; the task type is registered on
// first use.
std::shared_ptr<const engine::GraphAsset> RecordingGraph();

}  // namespace support
