#pragma once
// `TestWorld`: a fresh world for one test, with a temporary data folder (the persistent data
// folder of `Files`), captured logs, a fixed wall clock and seeded randomness, stepped at a fixed
// delta.

#include <chrono>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine::testing {

namespace detail {
// Held before the world in TestWorld, so that the folder and the log capture outlive its teardown.
struct TestWorldScaffold {
    TestWorldScaffold();
    ~TestWorldScaffold();
    LogCapture logs_;
    std::filesystem::path dataFolder_;
};
}  // namespace detail

class TestWorld : private detail::TestWorldScaffold, public World {
  public:
    static constexpr float kDefaultDt = 0.02f;

    TestWorld();
    ~TestWorld() override;

    void Step(float dt = kDefaultDt) { World::Step(dt); }
    void StepFrames(int frames, float dt = kDefaultDt);
    // Steps whole frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = kDefaultDt);

    LogCapture& Logs() { return logs_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // The fixed wall clock starts at 2026-01-05 12:00:00 UTC (a Monday).
    static WallClock::TimePoint DefaultUtcNow();
    void SetUtcNow(WallClock::TimePoint now) { WallClock::SetOverride(now); }
};

}  // namespace engine::testing
