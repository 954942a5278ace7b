#pragma once
// Named input axes and buttons ("Mouse X", "Mouse Y", "SkipAutoPause", ...), as project settings
// declare them. The "inputAxes" array of project.json holds entries of this form:
//
//     {"name": "SkipAutoPause", "source": 0, "positive": "Space", "negative": "None",
//      "altPositive": "None", "altNegative": "None", "sensitivity": 1}
//
// source 0 reads keys: the axis is +1 while a positive key is held, -1 while a negative one is, 0
// for both or neither (no smoothing), and the button is held while a positive key is. Sources 1 and
// 2 read the mouse's horizontal and vertical movement this frame in pixels times the sensitivity;
// they are never held as buttons. Keys are stored by their KeyCode names.

#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/reflect/json_codec.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Keys are stored by name; an unknown name fails the read.
template <>
struct JsonCodec<KeyCode> {
    static bool Read(const Json& in, KeyCode& value, JsonReadContext& context);
    static bool Write(const KeyCode& value, OrderedJson& out, JsonWriteContext& context);
};

enum class AxisSource { Keys = 0, MouseX = 1, MouseY = 2 };

struct InputAxis {
    std::string name;
    AxisSource source = AxisSource::Keys;
    KeyCode positive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    float sensitivity = 1.0f;

    static void Reflect(TypeBuilder<InputAxis>& t) {
        t.Field("name", &InputAxis::name)
            .Field("source", &InputAxis::source)
            .Field("positive", &InputAxis::positive)
            .Field("negative", &InputAxis::negative)
            .Field("altPositive", &InputAxis::altPositive)
            .Field("altNegative", &InputAxis::altNegative)
            .Field("sensitivity", &InputAxis::sensitivity);
    }
};

// The axes every project has: "Mouse X" and "Mouse Y" (mouse movement times 0.1) and
// "SkipAutoPause" (the space bar).
std::vector<InputAxis> DefaultInputAxes();

// Reads an "inputAxes" array; every entry needs a non-empty name and a known source.
bool TryReadInputAxes(const Json& value, std::vector<InputAxis>& out, std::string& error);

}  // namespace engine
