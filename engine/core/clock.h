#pragma once
// The frame clock of a world, the `Time` facade that game code reads, and the injectable UTC wall
// clock used for calendar days and weeks.

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// Frame times of one world. Times are kept in double so that long runs do not drift; the
// facade hands out floats like the rest of the engine.
struct Clock {
    double time = 0.0;          // scaled time since start, at the start of the frame
    double unscaledTime = 0.0;  // unscaled time since start
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;          // scaled time reached by fixed steps
    float deltaTime = 0.0f;          // scaled, clamped frame delta
    float unscaledDeltaTime = 0.0f;  // raw frame delta
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;  // true while FixedUpdate and the physics step run

    // Advances the times by one frame of `dt` real seconds (phase 2 of the frame; the world counts
    // the frame itself when the frame begins).
    void Advance(float dt);
};

// Reads the clock of the current world.
class Time {
  public:
    static float deltaTime();  // inside FixedUpdate: the fixed step
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static float time();  // inside FixedUpdate: the fixed time
    static float unscaledTime();
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
};

// The UTC wall clock. Tests pin it with `SetOverride`.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint UtcNow();
    static void SetOverride(std::optional<TimePoint> fixed);
};

}  // namespace engine
