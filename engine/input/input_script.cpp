/*
 * Turns JSON text into a time-ordered event list and plays that list into an InputSystem frame by
 * frame. Loading checks the file size and passes the text to the parser, which validates one event
 * at a time and builds the script in a local object. The player walks the list with a single index
 * and remembers which tap or key it still has to release. It only queues input, so Advance has to
 * run before the input phase of the frame that is meant to see the events.
 */
#include "engine/input/input_script.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>

#include "engine/input/input_system.h"
#include "engine/io/json_record.h"
#include "engine/math/quaternion.h"

namespace engine {

namespace {

// Fails with "PATH: field 'NAME' is not known" when `object` has a key outside `known`.
bool OnlyKnownFields(const Json& object, std::initializer_list<std::string_view> known,
                     const std::string& path, std::string& error) {
    for (const auto& [name, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == name;
        if (!found) {
            error = path + ": field '" + name + "' is not known";
            return false;
        }
    }
    return true;
}

bool ReadNumber(const Json& object, std::string_view name, const std::string& path, double& out,
                std::string& error) {
    // The three failures need separate tests: a missing field, a value of another type, and a
    // number that is not finite. The type is tested before get<double>(), which throws on a value
    // that is not a number. `out` is written only on success.
    const auto it = object.find(name);
    if (it == object.end()) {
        error = path + ": field '" + std::string(name) + "' is missing";
        return false;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = path + "." + std::string(name) + ": not a finite number";
        return false;
    }
    out = it->get<double>();
    return true;
}

// {"x", "y"} or {"x", "y", "z"} with every number within +-1e6.
bool ReadVector(const Json& value, int size, const std::string& path, float out[3], std::string& error) {
    if (!value.is_object()) {
        error = path + ": not an object";
        return false;
    }
    static constexpr std::string_view names[] = {"x", "y", "z"};
    // `size` picks both the permitted names and the number of components read, so a "z" in a tap
    // is refused as an unknown field.
    if (!OnlyKnownFields(value,
                         size == 2 ? std::initializer_list<std::string_view>{"x", "y"}
                                   : std::initializer_list<std::string_view>{"x", "y", "z"},
                         path, error))
        return false;
    for (int i = 0; i < size; ++i) {
        double number = 0.0;
        if (!ReadNumber(value, names[i], path, number, error)) return false;
        // The bound is inclusive: 1000000 passes and 1000001 fails. It is checked on the double,
        // before the narrowing to float.
        if (std::fabs(number) > 1e6) {
            error = path + "." + std::string(names[i]) + ": out of range";
            return false;
        }
        out[i] = static_cast<float>(number);
    }
    return true;
}

bool ReadEvent(const Json& value, const std::string& path, InputScriptEvent& event, std::string& error) {
    if (!value.is_object()) {
        error = path + ": not an object";
        return false;
    }
    if (!OnlyKnownFields(value, {"time", "tap", "key", "gyro", "acceleration"}, path, error)) return false;
    if (!ReadNumber(value, "time", path, event.time, error)) return false;
    if (event.time < 0.0 || event.time > kMaxInputScriptSeconds) {
        error = path + ".time: out of range";
        return false;
    }
    // "time" is present and every field is known by now, so the size alone counts the actions: 1
    // means none, 2 means one, 3 or more means several.
    if (value.size() != 2) {
        error = path + ": needs exactly one of 'tap', 'key', 'gyro', 'acceleration'";
        return false;
    }
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (const auto it = value.find("tap"); it != value.end()) {
        event.kind = InputScriptEvent::Kind::Tap;
        if (!ReadVector(*it, 2, path + ".tap", v, error)) return false;
        event.position = Vector2(v[0], v[1]);
    } else if (const auto key = value.find("key"); key != value.end()) {
        event.kind = InputScriptEvent::Kind::Key;
        const std::optional<KeyCode> code =
            key->is_string() ? EnumFromName<KeyCode>(key->get<std::string>()) : std::nullopt;
        // "None" is a valid KeyCode name but presses nothing, since InputSystem drops it, so it is
        // refused like an unknown name.
        if (!code || *code == KeyCode::None) {
            error = path + ".key: not a key name";
            return false;
        }
        event.key = *code;
    } else if (const auto gyro = value.find("gyro"); gyro != value.end()) {
        event.kind = InputScriptEvent::Kind::Gyro;
        if (!ReadVector(*gyro, 3, path + ".gyro", v, error)) return false;
        event.vector = Vector3(v[0], v[1], v[2]);
    } else {
        event.kind = InputScriptEvent::Kind::Acceleration;
        // No test is needed before at(): with two known fields, one of them "time", and the other
        // three actions ruled out, "acceleration" must be there.
        if (!ReadVector(value.at("acceleration"), 3, path + ".acceleration", v, error)) return false;
        event.vector = Vector3(v[0], v[1], v[2]);
    }
    return true;
}

}  // namespace

bool TryParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    if (text.size() > kMaxInputScriptBytes) {
        error = "the script is larger than " + std::to_string(kMaxInputScriptBytes) + " bytes";
        return false;
    }
    Json document;
    if (!TryParseJson(text, document, error)) return false;
    if (!document.is_object()) {
        error = "the script is not an object";
        return false;
    }
    if (!OnlyKnownFields(document, {"events"}, "script", error)) return false;
    const auto events = document.find("events");
    if (events == document.end() || !events->is_array()) {
        error = "script: field 'events' is missing or not a list";
        return false;
    }
    // Checked before the reserve, so the list's length bounds the memory set aside for events.
    if (events->size() > kMaxInputScriptEvents) {
        error = "script.events: more than " + std::to_string(kMaxInputScriptEvents) + " events";
        return false;
    }
    InputScript script;
    script.events.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        const std::string path = "events[" + std::to_string(i) + "]";
        InputScriptEvent event;
        if (!ReadEvent((*events)[i], path, event, error)) return false;
        // Equal times are allowed and keep their order in the list. Advance stops at the first
        // event that is not yet due, so an earlier time placed after a later one would be played
        // late.
        if (!script.events.empty() && event.time < script.events.back().time) {
            error = path + ".time: earlier than the event before it";
            return false;
        }
        script.events.push_back(event);
    }
    // The only write to `out`, reached once every event has passed; an earlier return leaves the
    // caller's script as it was.
    out = std::move(script);
    return true;
}

bool TryLoadInputScript(const std::filesystem::path& path, InputScript& out, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path through `ec` instead of
    // throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read '" + path.string() + "': " + ec.message();
        return false;
    }
    if (size > kMaxInputScriptBytes) {
        error = "'" + path.string() + "' is larger than " + std::to_string(kMaxInputScriptBytes) + " bytes";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // This catches a file that did not open. An empty file passes, because inserting nothing sets
    // the fail bit on `text` and not on `file`; the parser then gets an empty string.
    if (!file) {
        error = "cannot read '" + path.string() + "'";
        return false;
    }
    std::string parseError;
    // The parser tests the size again on the text actually read, which covers a file that grew
    // after file_size.
    if (!TryParseInputScript(text.str(), out, parseError)) {
        error = path.string() + ": " + parseError;
        return false;
    }
    return true;
}

void InputScriptPlayer::Advance(InputSystem& input, double now) {
    // The script's taps use the first finger, which also drives the simulated mouse.
    constexpr int kScriptFinger = 0;
    // Releases are queued ahead of new presses, and the input system applies its queue in order,
    // so one frame can end a tap and begin the next with the same finger. A tap ends at the
    // position where it began, so it adds no movement.
    for (const InputScriptEvent* e : owed_) {
        if (e->kind == InputScriptEvent::Kind::Tap)
            input.TouchEnd(kScriptFinger, e->position);
        else
            input.ReleaseKey(e->key);
    }
    owed_.clear();
    // A tap or a key that is still held is released first, so two due in one frame come one a frame.
    while (next_ < script_.events.size() && script_.events[next_].time <= now) {
        const InputScriptEvent& e = script_.events[next_];
        const bool held = e.kind == InputScriptEvent::Kind::Tap || e.kind == InputScriptEvent::Kind::Key;
        // With taps at 0.5 and 0.5 and calls at 0.5, 0.52 and 0.54, the first call begins tap one,
        // the second ends it and begins tap two, and the third ends tap two. The break also holds
        // back sensor events listed after the waiting one, which keeps the order of the script.
        // `owed_` therefore never holds more than one entry.
        if (held && !owed_.empty()) break;
        switch (e.kind) {
            case InputScriptEvent::Kind::Tap:
                input.TouchBegin(kScriptFinger, e.position);
                break;
            case InputScriptEvent::Kind::Key:
                input.PressKey(e.key);
                break;
            case InputScriptEvent::Kind::Gyro:
                input.SetGyroReadings(Euler(e.vector));
                break;
            case InputScriptEvent::Kind::Acceleration:
                input.SetAcceleration(e.vector);
                break;
        }
        // The pointer stays valid until the next call because `script_.events` is not changed
        // during play. IsFinished stays false until that call has queued the release.
        if (held) owed_.push_back(&e);
        ++next_;
    }
}

}  // namespace engine
