/*
 * Reads the named input axes of a project and supplies the built-in list. While ReadJson fills the
 * entries, the KeyCode codec turns each key name into its code, and one unknown name fails the
 * whole list. TryReadInputAxes then checks names and sources, and hands the list over only when
 * every entry has passed.
 */
#include "engine/input/input_axes.h"

#include "engine/io/json_record.h"

namespace engine {

bool JsonCodec<KeyCode>::Read(const Json& in, KeyCode& value, JsonReadContext& context) {
    if (!in.is_string()) return FailExpected(context, "a key name", in);
    const auto key = EnumFromName<KeyCode>(in.get_ref<const std::string&>());
    if (!key.has_value()) return context.Fail("unknown key \"" + in.get<std::string>() + "\"");
    value = *key;
    return true;
}

bool JsonCodec<KeyCode>::Write(const KeyCode& value, OrderedJson& out, JsonWriteContext& context) {
    const std::string_view name = EnumToName(value);
    if (name.empty()) return context.Fail("key " + std::to_string(static_cast<int>(value)) + " has no name");
    out = std::string(name);
    return true;
}

std::vector<InputAxis> DefaultInputAxes() {
    std::vector<InputAxis> axes(3);
    axes[0].name = "Mouse X";
    axes[0].source = AxisSource::MouseX;
    axes[0].sensitivity = 0.1f;
    axes[1].name = "Mouse Y";
    axes[1].source = AxisSource::MouseY;
    axes[1].sensitivity = 0.1f;
    // The source stays Keys, and the other key fields stay None, which never reads as held.
    // SetAxes matches by name, so a project entry replaces this one only if it is called exactly
    // "SkipAutoPause".
    axes[2].name = "SkipAutoPause";
    axes[2].positive = KeyCode::Space;
    return axes;
}

bool TryReadInputAxes(const Json& value, std::vector<InputAxis>& out, std::string& error) {
    std::vector<InputAxis> read;
    JsonReadContext context;
    JsonPathScope scope(context.path, "inputAxes");
    if (!ReadJson(value, read, context)) {
        error = context.error;
        return false;
    }
    // A repeated name passes these checks; SetAxes then lets the later entry replace the earlier
    // one.
    for (std::size_t i = 0; i < read.size(); ++i) {
        const InputAxis& axis = read[i];
        if (axis.name.empty()) {
            error = "inputAxes[" + std::to_string(i) + "]: an axis needs a name";
            return false;
        }
        // GetAxis would read any other source as keys while AxisKeysHeld would not, so values
        // outside 0 to 2 stop here.
        if (axis.source < AxisSource::Keys || axis.source > AxisSource::MouseY) {
            error = "inputAxes[" + std::to_string(i) + "]: unknown source " +
                    std::to_string(static_cast<int>(axis.source));
            return false;
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace engine
