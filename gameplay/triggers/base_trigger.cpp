/*
 * Shared helpers for the conditions: one raises the goal progress event, the others turn counts,
 * times and flags into display text.
 */
#include "gameplay/triggers/base_trigger.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/events/game_events.h"
#include "core/globals.h"

namespace Zorbel::Triggers {

namespace {

// The longest time span, in seconds (2^63 - 1 ticks of 100 ns).
constexpr double kLongestTimeSpanSeconds = 922337203685.4775807;

// Pads the magnitude and then puts the sign in front, so 5 gives "05", -5 gives "-05" and 123
// stays "123".
std::string TwoDigits(std::int64_t value) {
    const std::int64_t magnitude = std::llabs(value);
    std::string text = magnitude < 10 ? "0" + std::to_string(magnitude) : std::to_string(magnitude);
    return value < 0 ? "-" + text : text;
}

}  // namespace

void RaiseGoalProgress() {
    Globals::EventDispatcher().DispatchEvent(Events::Message(Events::GameEvents::MISSION_GOAL_PROGRESS));
}

std::string CountText(int count, int target) {
    return std::to_string(count) + " / " + std::to_string(target);
}

std::string TimeSpanText(float seconds) {
    double clamped = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    // Clamping comes before the rounding because an infinite value has no integer form; at the
    // limit, the milliseconds still fit in 64 bits.
    if (clamped > kLongestTimeSpanSeconds) clamped = kLongestTimeSpanSeconds;
    if (clamped < -kLongestTimeSpanSeconds) clamped = -kLongestTimeSpanSeconds;
    // A time span made from seconds keeps whole milliseconds.
    const std::int64_t milliseconds = std::llround(clamped * 1000.0);
    // Both parts are cut, not rounded: 3725.5 seconds is 3725500 ms, which gives 5 seconds and 62
    // % 60 = 2 minutes, shown as "02:05".
    const std::int64_t secondsPart = (milliseconds / 1000) % 60;
    const std::int64_t minutesPart = (milliseconds / 60000) % 60;
    return TwoDigits(minutesPart) + ":" + TwoDigits(secondsPart);
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace Zorbel::Triggers
