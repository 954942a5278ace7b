/*
 * Stores animation curves and gradients as JSON, and holds the float and failure helpers that the
 * header's codecs call. Both reads fill local copies and assign to the caller's object only after
 * the last check that can fail, so a refused document leaves the old value whole. An absent
 * top-level member keeps what the object already had, while a member absent from a single key
 * takes that key type's default. Path scopes are opened around each nested value before its codec
 * runs, so that a recorded failure can name the place, such as colorKeys, 2, color.
 */
#include "engine/reflect/json_codec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {

double ShortestFloatAsDouble(float value) {
    // The shortest decimal that reads back as `value` has at most 9 significant digits, so the double
    // nearest to it prints as that same decimal.
    char text[64];
    // to_chars adds no terminating zero, so the end of the text is known only from written.ptr.
    const auto written = std::to_chars(text, text + sizeof(text), value);
    // from_chars leaves its target alone when it fails, so this plain widening is the fallback
    // result.
    double wide = static_cast<double>(value);
    std::from_chars(text, written.ptr, wide);
    return wide;
}

// Hands back the result of Fail, so a reader can report a mismatch and return false in one
// statement.
bool FailExpected(JsonReadContext& context, std::string_view expected, const Json& found) {
    return context.Fail("expected " + std::string(expected) + ", found " + std::string(JsonKindName(found)));
}

namespace {

// Absence counts as success and leaves the value untouched, so callers pass in a field that
// already holds its fallback. A member that is present but null is not absent: it reaches the
// integer codec and fails.
template <class E>
bool ReadEnumMember(const Json& in, const char* name, int maxValue, E& value, JsonReadContext& context) {
    auto member = in.find(name);
    if (member == in.end()) return true;
    JsonPathScope scope(context.path, name);
    int stored = 0;
    if (!JsonCodec<int>::Read(*member, stored, context)) return false;
    // The range is checked before the cast because the general enumeration codec takes any integer
    // of the underlying type. With maxValue 2, a stored 2 is accepted and a stored 3 is refused.
    if (stored < 0 || stored > maxValue) return context.Fail(std::to_string(stored) + " is not a known mode");
    value = static_cast<E>(stored);
    return true;
}

bool ReadFloatMember(const Json& in, const char* name, float& value, JsonReadContext& context) {
    auto member = in.find(name);
    if (member == in.end()) return true;
    JsonPathScope scope(context.path, name);
    return JsonCodec<float>::Read(*member, value, context);
}

bool WriteFloatMember(float value, const char* name, OrderedJson& out, JsonWriteContext& context) {
    JsonPathScope scope(context.path, name);
    // Indexing creates the member before the codec runs, so a failed write leaves a null behind;
    // callers drop the whole key object in that case.
    return JsonCodec<float>::Write(value, out[name], context);
}

// Tangents may be infinite (a step), which JSON numbers cannot hold.
bool ReadTangent(const Json& in, const char* name, float& value, JsonReadContext& context) {
    auto member = in.find(name);
    if (member == in.end()) return true;
    JsonPathScope scope(context.path, name);
    if (member->is_string()) {
        const std::string& text = member->get_ref<const std::string&>();
        // The match is exact, including case: "infinity" or "+Infinity" falls through to the
        // failure below.
        if (text == "Infinity") {
            value = std::numeric_limits<float>::infinity();
            return true;
        }
        if (text == "-Infinity") {
            value = -std::numeric_limits<float>::infinity();
            return true;
        }
        return context.Fail("\"" + text + "\" is not a tangent");
    }
    return JsonCodec<float>::Read(*member, value, context);
}

// Only infinities become text. NaN is not infinite, so it goes on to the float codec, which
// refuses it and fails the write.
bool WriteTangent(float value, const char* name, OrderedJson& out, JsonWriteContext& context) {
    if (std::isinf(value)) {
        out[name] = value > 0.0f ? "Infinity" : "-Infinity";
        return true;
    }
    return WriteFloatMember(value, name, out, context);
}

}  // namespace

bool JsonCodec<AnimationCurve>::Read(const Json& in, AnimationCurve& value, JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "an object", in);
    // The copy supplies the members the document leaves out and takes the partial changes if a
    // later step fails.
    AnimationCurve read = value;
    if (!ReadEnumMember(in, "preWrapMode", 2, read.preWrapMode, context)) return false;
    if (!ReadEnumMember(in, "postWrapMode", 2, read.postWrapMode, context)) return false;
    if (auto keys = in.find("keys"); keys != in.end()) {
        JsonPathScope keysScope(context.path, "keys");
        if (!keys->is_array()) return FailExpected(context, "an array", *keys);
        // A stored array replaces the old keys rather than adding to them, so an empty array gives
        // a curve without keys; only a missing "keys" member keeps them.
        read.keys.clear();
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Json& stored = (*keys)[i];
            JsonPathScope scope(context.path, i);
            if (!stored.is_object()) return FailExpected(context, "an object", stored);
            // Made anew for each entry, so nothing carries over from the previous key. Two entries
            // that both leave out "time" get the same default time and are refused below.
            Keyframe key;
            if (!ReadFloatMember(stored, "time", key.time, context) ||
                !ReadFloatMember(stored, "value", key.value, context) ||
                !ReadTangent(stored, "inTangent", key.inTangent, context) ||
                !ReadTangent(stored, "outTangent", key.outTangent, context)) {
                return false;
            }
            read.keys.push_back(key);
        }
        // Sorting comes first because it puts equal times side by side, so comparing neighbours is
        // enough. Times 1, 0, 1 become 0, 1, 1, and the last pair is caught.
        read.SortKeys();
        for (std::size_t i = 1; i < read.keys.size(); ++i) {
            if (read.keys[i].time == read.keys[i - 1].time)
                return context.Fail("two keys at time " + std::to_string(read.keys[i].time));
        }
    }
    value = std::move(read);
    return true;
}

// The keys are gathered apart and attached only when all of them succeeded; after a failure, out
// is left as an empty object.
bool JsonCodec<AnimationCurve>::Write(const AnimationCurve& value, OrderedJson& out,
                                      JsonWriteContext& context) {
    out = OrderedJson::object();
    OrderedJson keys = OrderedJson::array();
    {
        JsonPathScope keysScope(context.path, "keys");
        for (std::size_t i = 0; i < value.keys.size(); ++i) {
            JsonPathScope scope(context.path, i);
            const Keyframe& key = value.keys[i];
            OrderedJson stored = OrderedJson::object();
            if (!WriteFloatMember(key.time, "time", stored, context) ||
                !WriteFloatMember(key.value, "value", stored, context) ||
                !WriteTangent(key.inTangent, "inTangent", stored, context) ||
                !WriteTangent(key.outTangent, "outTangent", stored, context)) {
                return false;
            }
            // Reached only with all four members written, so a half-filled key never enters the
            // array.
            keys.push_back(std::move(stored));
        }
    }
    out["keys"] = std::move(keys);
    out["preWrapMode"] = static_cast<int>(value.preWrapMode);
    out["postWrapMode"] = static_cast<int>(value.postWrapMode);
    return true;
}

bool JsonCodec<Gradient>::Read(const Json& in, Gradient& value, JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "an object", in);
    // Held in a local until the key arrays have been read, since either of them can still fail.
    GradientMode mode = value.mode;
    if (!ReadEnumMember(in, "mode", 1, mode, context)) return false;
    // SetKeys takes both lists at once, so the current keys are copied first; a document with only
    // "alphaKeys" then hands the old colour keys back unchanged.
    std::vector<GradientColorKey> colorKeys = value.ColorKeys();
    std::vector<GradientAlphaKey> alphaKeys = value.AlphaKeys();
    if (auto keys = in.find("colorKeys"); keys != in.end()) {
        JsonPathScope keysScope(context.path, "colorKeys");
        if (!keys->is_array()) return FailExpected(context, "an array", *keys);
        colorKeys.clear();
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Json& stored = (*keys)[i];
            JsonPathScope scope(context.path, i);
            if (!stored.is_object()) return FailExpected(context, "an object", stored);
            GradientColorKey key;
            if (auto color = stored.find("color"); color != stored.end()) {
                JsonPathScope colorScope(context.path, "color");
                // A colour that leaves out a channel keeps that channel from the default key, not
                // from the gradient's old key at this index.
                if (!JsonCodec<Color>::Read(*color, key.color, context)) return false;
            }
            if (!ReadFloatMember(stored, "time", key.time, context)) return false;
            colorKeys.push_back(key);
        }
    }
    if (auto keys = in.find("alphaKeys"); keys != in.end()) {
        JsonPathScope keysScope(context.path, "alphaKeys");
        if (!keys->is_array()) return FailExpected(context, "an array", *keys);
        alphaKeys.clear();
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Json& stored = (*keys)[i];
            JsonPathScope scope(context.path, i);
            if (!stored.is_object()) return FailExpected(context, "an object", stored);
            GradientAlphaKey key;
            if (!ReadFloatMember(stored, "alpha", key.alpha, context) ||
                !ReadFloatMember(stored, "time", key.time, context)) {
                return false;
            }
            alphaKeys.push_back(key);
        }
    }
    value.mode = mode;
    // Times and key counts are not checked during the read, as the gradient applies its own rules
    // here: a stored time of 1.5 is accepted and ends up as 1.
    value.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return true;
}

// The mode is written first, so after a failed key out holds the mode without either key array.
bool JsonCodec<Gradient>::Write(const Gradient& value, OrderedJson& out, JsonWriteContext& context) {
    out = OrderedJson::object();
    out["mode"] = static_cast<int>(value.mode);
    OrderedJson colorKeys = OrderedJson::array();
    {
        JsonPathScope keysScope(context.path, "colorKeys");
        for (std::size_t i = 0; i < value.ColorKeys().size(); ++i) {
            JsonPathScope scope(context.path, i);
            const GradientColorKey& key = value.ColorKeys()[i];
            OrderedJson stored = OrderedJson::object();
            {
                // The colour codec adds only the channel name to the path, so "color" has to be
                // added here; WriteFloatMember adds its own member name.
                JsonPathScope colorScope(context.path, "color");
                if (!JsonCodec<Color>::Write(key.color, stored["color"], context)) return false;
            }
            if (!WriteFloatMember(key.time, "time", stored, context)) return false;
            colorKeys.push_back(std::move(stored));
        }
    }
    OrderedJson alphaKeys = OrderedJson::array();
    {
        JsonPathScope keysScope(context.path, "alphaKeys");
        for (std::size_t i = 0; i < value.AlphaKeys().size(); ++i) {
            JsonPathScope scope(context.path, i);
            const GradientAlphaKey& key = value.AlphaKeys()[i];
            OrderedJson stored = OrderedJson::object();
            if (!WriteFloatMember(key.alpha, "alpha", stored, context) ||
                !WriteFloatMember(key.time, "time", stored, context)) {
                return false;
            }
            alphaKeys.push_back(std::move(stored));
        }
    }
    out["colorKeys"] = std::move(colorKeys);
    out["alphaKeys"] = std::move(alphaKeys);
    return true;
}

}  // namespace engine
