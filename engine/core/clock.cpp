/*
 * Moves a world's frame times forward and answers game code's time queries from whichever world is
 * current. Each Time call looks the clock up again, so no clock is held between calls. The wall
 * clock stands apart: it reads one process-wide override or the system clock, and the time scale
 * does not touch it.
 */
#include "engine/core/clock.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world_context.h"

namespace engine {

void Clock::Advance(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;  // also rejects NaN
    unscaledDeltaTime = dt;
    // Clamped before scaling: with the default maximum, a 2 s frame at scale 0.5 adds about 0.167
    // s here, while the unscaled times still gain 2 s.
    deltaTime = std::min(dt, maximumDeltaTime) * timeScale;
    time += deltaTime;
    unscaledTime += dt;
    realtimeSinceStartup += dt;
}

namespace {
// Returned by reference so that the setters write into the world's own clock.
Clock& CurrentClock() {
    static Clock detached;  // read when no world exists
    WorldContext* w = WorldContext::CurrentOrLog("Time");
    if (w) return w->GetClock();
    detached = Clock{};  // nothing set without a world is kept
    return detached;
}

std::optional<WallClock::TimePoint> g_wallOverride;
}  // namespace

float Time::deltaTime() {
    const Clock& c = CurrentClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return CurrentClock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return CurrentClock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written negated so that NaN is refused too; the old step then stays.
    if (!(seconds > 0.0f)) {
        LogError("Time::SetFixedDeltaTime: the fixed step must be positive, got {}", seconds);
        return;
    }
    CurrentClock().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return CurrentClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Zero is accepted and freezes scaled time from the next Advance.
    if (!(scale >= 0.0f)) {
        LogError("Time::SetTimeScale: the time scale cannot be negative, got {}", scale);
        return;
    }
    CurrentClock().timeScale = scale;
}
float Time::maximumDeltaTime() {
    return CurrentClock().maximumDeltaTime;
}
float Time::time() {
    const Clock& c = CurrentClock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() {
    return static_cast<float>(CurrentClock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(CurrentClock().realtimeSinceStartup);
}
std::int64_t Time::frameCount() {
    return CurrentClock().frameCount;
}

WallClock::TimePoint WallClock::UtcNow() {
    return g_wallOverride ? *g_wallOverride : std::chrono::system_clock::now();
}
void WallClock::SetOverride(std::optional<TimePoint> fixed) {
    g_wallOverride = fixed;
}

}  // namespace engine
