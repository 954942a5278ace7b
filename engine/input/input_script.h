#pragma once
// `InputScript`: a timed list of taps, keys and sensor readings read from JSON, and
// `InputScriptPlayer`, which hands them to a world's `InputSystem` as their times come.
//
//     {"events": [
//         {"time": 0.5, "tap": {"x": 540, "y": 960}},           // a finger down, up one frame later
//         {"time": 1.0, "key": "Escape"},                        // pressed, released one frame later
//         {"time": 2.0, "gyro": {"x": 10, "y": 0, "z": 0}},      // attitude as Euler degrees
//         {"time": 2.0, "acceleration": {"x": 0, "y": -1, "z": 0}}
//     ]}
//
// The reader is strict: the text is at most kMaxInputScriptBytes, holds at most
// kMaxInputScriptEvents events, every object has only the fields above, every event has a finite
// "time" in [0, kMaxInputScriptSeconds], the times never decrease, and each event carries exactly
// one action. A failure names the event and the field, and leaves the output untouched.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace engine {

class InputSystem;

inline constexpr std::size_t kMaxInputScriptBytes = 256u * 1024u;
inline constexpr std::size_t kMaxInputScriptEvents = 10000;
inline constexpr double kMaxInputScriptSeconds = 86400.0;

struct InputScriptEvent {
    enum class Kind { Tap = 0, Key = 1, Gyro = 2, Acceleration = 3 };

    double time = 0.0;  // seconds from the start of the run
    Kind kind = Kind::Tap;
    Vector2 position{0.0f, 0.0f};      // Tap: screen pixels, origin at the bottom left
    KeyCode key = KeyCode::None;       // Key
    Vector3 vector{0.0f, 0.0f, 0.0f};  // Gyro: Euler degrees; Acceleration: in g
};

struct InputScript {
    std::vector<InputScriptEvent> events;
};

bool TryParseInputScript(std::string_view text, InputScript& out, std::string& error);
// Reads and parses a script file; a file over the size cap is refused before it is read.
bool TryLoadInputScript(const std::filesystem::path& path, InputScript& out, std::string& error);

// Plays a script into an input system. Call Advance(now) before each frame with the run's time:
// every event due by then is injected for that frame, and the taps and keys it began are released
// at the next call, so each lasts exactly one frame.
class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Injects the releases owed from the last call, then every event with time <= now.
    void Advance(InputSystem& input, double now);

    bool IsFinished() const { return next_ >= script_.events.size() && owed_.empty(); }
    std::size_t PlayedCount() const { return next_; }

  private:
    InputScript script_;
    std::size_t next_ = 0;
    std::vector<const InputScriptEvent*> owed_;  // taps and keys to release
};

}  // namespace engine
