#pragma once
// JsonCodec<T>: how one C++ type is stored as JSON. Every field that a Reflect function declares
// goes through the codec of its type.
//
// Supported: bool; every integer type (range-checked on read); float and double (finite only);
// std::string; enumerations (as their integer); std::vector, std::optional (empty is null),
// std::map with string keys; GLM vectors and quaternions as {"x","y","z","w"}; reflected records
// (an object of their fields, running their hooks); std::unique_ptr and std::shared_ptr to a
// reflected record (an empty pointer is written as a default record, without hooks, and is always
// present after a read); colours, rectangles, bounds, animation curves and gradients (below).
//
// Read(in, value, context) overwrites `value` from `in` and returns false on a mismatch, with the
// failure recorded in the context. Write(value, out, context) takes the value by reference because
// the hooks of nested records run on the records themselves.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/rect.h"
#include "engine/reflect/json_context.h"
#include "engine/reflect/type_info.h"

namespace engine {

template <class T>
inline constexpr bool kJsonCodecMissing = false;

template <class T>
struct JsonCodec {
    static_assert(kJsonCodecMissing<T>,
                  "engine::JsonCodec: this field type cannot be stored as JSON. Give the type a static "
                  "Reflect(engine::TypeBuilder<T>&) or specialise engine::JsonCodec for it.");
};

// Float to the double that prints as the float's shortest round-trip decimal (0.1f -> 0.1), so
// that float fields are not written with double noise (0.10000000149011612).
double ShortestFloatAsDouble(float value);

bool FailExpected(JsonReadContext& context, std::string_view expected, const Json& found);

template <>
struct JsonCodec<bool> {
    static bool Read(const Json& in, bool& value, JsonReadContext& context) {
        if (!in.is_boolean()) return FailExpected(context, "a boolean", in);
        value = in.get<bool>();
        return true;
    }
    static bool Write(const bool& value, OrderedJson& out, JsonWriteContext&) {
        out = value;
        return true;
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonCodec<T> {
    static bool Read(const Json& in, T& value, JsonReadContext& context) {
        if (in.is_number_unsigned()) {
            const auto v = in.get<std::uint64_t>();
            if (!std::in_range<T>(v)) return OutOfRange(context, std::to_string(v));
            value = static_cast<T>(v);
            return true;
        }
        if (in.is_number_integer()) {
            const auto v = in.get<std::int64_t>();
            if (!std::in_range<T>(v)) return OutOfRange(context, std::to_string(v));
            value = static_cast<T>(v);
            return true;
        }
        if (in.is_number_float()) {
            // A whole number written with a fraction or exponent (3.0, 1e2) still names an integer.
            const double v = in.get<double>();
            if (!std::isfinite(v) || std::trunc(v) != v) return FailExpected(context, "an integer", in);
            // The upper end is compared with 2^digits, which a double holds exactly; the type's
            // maximum does not survive the conversion to double for 64-bit types.
            if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
                v >= std::ldexp(1.0, std::numeric_limits<T>::digits)) {
                return OutOfRange(context, in.dump());
            }
            value = static_cast<T>(v);
            return true;
        }
        return FailExpected(context, "an integer", in);
    }
    static bool Write(const T& value, OrderedJson& out, JsonWriteContext&) {
        out = value;
        return true;
    }

  private:
    static bool OutOfRange(JsonReadContext& context, const std::string& text) {
        return context.Fail(text + " is out of range for this integer");
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct JsonCodec<T> {
    static_assert(sizeof(T) <= sizeof(double), "long double is not stored");
    static bool Read(const Json& in, T& value, JsonReadContext& context) {
        if (!in.is_number()) return FailExpected(context, "a number", in);
        const double v = in.get<double>();
        if (std::is_same_v<T, float> && std::isfinite(v) &&
            std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            // The shortest text of the largest float (3.4028235e38) reads as a double just above
            // it; anything below the halfway point to 2^128 rounds to that float.
            if (std::fabs(v) >= 0x1.ffffffp127)
                return context.Fail(in.dump() + " is out of range for a float");
            value = static_cast<T>(std::copysign(std::numeric_limits<float>::max(), v));
            return true;
        }
        value = static_cast<T>(v);
        return true;
    }
    static bool Write(const T& value, OrderedJson& out, JsonWriteContext& context) {
        if (!std::isfinite(value)) return context.Fail("infinity and NaN cannot be stored in JSON");
        if constexpr (std::is_same_v<T, float>) {
            out = ShortestFloatAsDouble(value);
        } else {
            out = value;
        }
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static bool Read(const Json& in, std::string& value, JsonReadContext& context) {
        if (!in.is_string()) return FailExpected(context, "a string", in);
        value = in.get_ref<const std::string&>();
        return true;
    }
    static bool Write(const std::string& value, OrderedJson& out, JsonWriteContext&) {
        out = value;
        return true;
    }
};

// Enumerations are stored as their integer; any value of the underlying type reads back.
template <class E>
requires std::is_enum_v<E>
struct JsonCodec<E> {
    using Underlying = std::underlying_type_t<E>;
    static bool Read(const Json& in, E& value, JsonReadContext& context) {
        Underlying raw{};
        if (!JsonCodec<Underlying>::Read(in, raw, context)) return false;
        value = static_cast<E>(raw);
        return true;
    }
    static bool Write(const E& value, OrderedJson& out, JsonWriteContext& context) {
        const auto raw = static_cast<Underlying>(value);
        return JsonCodec<Underlying>::Write(raw, out, context);
    }
};

// A reflected record: an object of its fields in declaration order.
template <Reflected T>
struct JsonCodec<T> {
    static bool Read(const Json& in, T& value, JsonReadContext& context) {
        return ReadFields(TypeInfoOf<T>(), in, &value, context);
    }
    static bool Write(T& value, OrderedJson& out, JsonWriteContext& context) {
        return WriteFields(TypeInfoOf<T>(), &value, out, context);
    }
};

// The stored array replaces the vector; each element starts default-constructed.
template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static bool Read(const Json& in, std::vector<T, A>& value, JsonReadContext& context) {
        if (!in.is_array()) return FailExpected(context, "an array", in);
        std::vector<T, A> items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            JsonPathScope scope(context.path, i);
            T item{};
            if (!JsonCodec<T>::Read(in[i], item, context)) return false;
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    }
    static bool Write(std::vector<T, A>& value, OrderedJson& out, JsonWriteContext& context) {
        out = OrderedJson::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            JsonPathScope scope(context.path, i);
            OrderedJson item;
            if constexpr (std::is_same_v<T, bool>) {
                const bool copy = value[i];
                if (!JsonCodec<bool>::Write(copy, item, context)) return false;
            } else {
                if (!JsonCodec<T>::Write(value[i], item, context)) return false;
            }
            out.push_back(std::move(item));
        }
        return true;
    }
};

// null is the empty optional. A stored value is read into the held value when there is one.
template <class T>
struct JsonCodec<std::optional<T>> {
    static bool Read(const Json& in, std::optional<T>& value, JsonReadContext& context) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        if (!value.has_value()) value.emplace();
        return JsonCodec<T>::Read(in, *value, context);
    }
    static bool Write(std::optional<T>& value, OrderedJson& out, JsonWriteContext& context) {
        if (!value.has_value()) {
            out = nullptr;
            return true;
        }
        return JsonCodec<T>::Write(*value, out, context);
    }
};

// The stored object replaces the map.
template <class T, class C, class A>
struct JsonCodec<std::map<std::string, T, C, A>> {
    using Map = std::map<std::string, T, C, A>;
    static bool Read(const Json& in, Map& value, JsonReadContext& context) {
        if (!in.is_object()) return FailExpected(context, "an object", in);
        Map entries;
        for (auto it = in.begin(); it != in.end(); ++it) {
            JsonPathScope scope(context.path, JsonKey{it.key()});
            T item{};
            if (!JsonCodec<T>::Read(it.value(), item, context)) return false;
            entries.emplace(it.key(), std::move(item));
        }
        value = std::move(entries);
        return true;
    }
    static bool Write(Map& value, OrderedJson& out, JsonWriteContext& context) {
        out = OrderedJson::object();
        // The map's keys are unique, so they are appended: the ordered object's own insert looks
        // each key up linearly first.
        auto& members = static_cast<OrderedJson::object_t::Container&>(out.get_ref<OrderedJson::object_t&>());
        members.reserve(value.size());
        for (auto& [key, item] : value) {
            JsonPathScope scope(context.path, JsonKey{key});
            OrderedJson stored;
            if (!JsonCodec<T>::Write(item, stored, context)) return false;
            members.emplace_back(key, std::move(stored));
        }
        return true;
    }
};

// Pointers to records. A pointee may be shared, so a read builds a fresh record (default members,
// then the stored ones) and only then replaces the pointer.
template <class Pointer, class T>
struct JsonRecordPointerCodec {
    static bool Read(const Json& in, Pointer& value, JsonReadContext& context, Pointer fresh) {
        if (!JsonCodec<T>::Read(in, *fresh, context)) return false;
        value = std::move(fresh);
        return true;
    }
    static bool Write(Pointer& value, OrderedJson& out, JsonWriteContext& context) {
        if (value) return JsonCodec<T>::Write(*value, out, context);
        T empty{};
        return WriteFields(TypeInfoOf<T>(), &empty, out, context, /*runHooks=*/false);
    }
};

template <Reflected T>
struct JsonCodec<std::unique_ptr<T>> {
    using Base = JsonRecordPointerCodec<std::unique_ptr<T>, T>;
    static bool Read(const Json& in, std::unique_ptr<T>& value, JsonReadContext& context) {
        return Base::Read(in, value, context, std::make_unique<T>());
    }
    static bool Write(std::unique_ptr<T>& value, OrderedJson& out, JsonWriteContext& context) {
        return Base::Write(value, out, context);
    }
};

template <Reflected T>
struct JsonCodec<std::shared_ptr<T>> {
    using Base = JsonRecordPointerCodec<std::shared_ptr<T>, T>;
    static bool Read(const Json& in, std::shared_ptr<T>& value, JsonReadContext& context) {
        return Base::Read(in, value, context, std::make_shared<T>());
    }
    static bool Write(std::shared_ptr<T>& value, OrderedJson& out, JsonWriteContext& context) {
        return Base::Write(value, out, context);
    }
};

// Components of GLM vectors and quaternions by name; a missing component keeps its value.
namespace json_codec_detail {
inline constexpr const char* kComponentNames[4] = {"x", "y", "z", "w"};

template <int L, class V>
bool ReadComponents(const Json& in, V& value, JsonReadContext& context) {
    using Scalar = std::remove_reference_t<decltype(value[0])>;
    if (!in.is_object()) return FailExpected(context, "an object", in);
    // The members found in one pass over the object, then read in component order.
    const Json* found[L] = {};
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != 1) continue;
        for (int i = 0; i < L; ++i) {
            if (key[0] == kComponentNames[i][0]) {
                found[i] = &*it;
                break;
            }
        }
    }
    for (int i = 0; i < L; ++i) {
        if (!found[i]) continue;
        JsonPathScope scope(context.path, kComponentNames[i]);
        Scalar component = value[i];
        if (!JsonCodec<Scalar>::Read(*found[i], component, context)) return false;
        value[i] = component;
    }
    return true;
}

template <int L, class V>
bool WriteComponents(const V& value, OrderedJson& out, JsonWriteContext& context) {
    using Scalar = std::remove_cv_t<std::remove_reference_t<decltype(value[0])>>;
    out = OrderedJson::object();
    for (int i = 0; i < L; ++i) {
        JsonPathScope scope(context.path, kComponentNames[i]);
        OrderedJson stored;
        const Scalar component = value[i];
        if (!JsonCodec<Scalar>::Write(component, stored, context)) return false;
        out[kComponentNames[i]] = std::move(stored);
    }
    return true;
}
}  // namespace json_codec_detail

template <glm::length_t L, class T, glm::qualifier Q>
struct JsonCodec<glm::vec<L, T, Q>> {
    static bool Read(const Json& in, glm::vec<L, T, Q>& value, JsonReadContext& context) {
        return json_codec_detail::ReadComponents<L>(in, value, context);
    }
    static bool Write(const glm::vec<L, T, Q>& value, OrderedJson& out, JsonWriteContext& context) {
        return json_codec_detail::WriteComponents<L>(value, out, context);
    }
};

// glm::qua indexes its components in x, y, z, w order, like the stored form.
template <class T, glm::qualifier Q>
struct JsonCodec<glm::qua<T, Q>> {
    static bool Read(const Json& in, glm::qua<T, Q>& value, JsonReadContext& context) {
        return json_codec_detail::ReadComponents<4>(in, value, context);
    }
    static bool Write(const glm::qua<T, Q>& value, OrderedJson& out, JsonWriteContext& context) {
        return json_codec_detail::WriteComponents<4>(value, out, context);
    }
};

// Float members by name, for small maths structs: a missing member keeps its value.
namespace json_codec_detail {
template <class S, std::size_t N>
bool ReadFloatMembers(const Json& in, S& value, const char* const (&names)[N], float S::*const (&members)[N],
                      JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "an object", in);
    for (std::size_t i = 0; i < N; ++i) {
        auto member = in.find(names[i]);
        if (member == in.end()) continue;
        JsonPathScope scope(context.path, names[i]);
        if (!JsonCodec<float>::Read(*member, value.*members[i], context)) return false;
    }
    return true;
}

template <class S, std::size_t N>
bool WriteFloatMembers(const S& value, OrderedJson& out, const char* const (&names)[N],
                       float S::*const (&members)[N], JsonWriteContext& context) {
    out = OrderedJson::object();
    for (std::size_t i = 0; i < N; ++i) {
        JsonPathScope scope(context.path, names[i]);
        OrderedJson stored;
        if (!JsonCodec<float>::Write(value.*members[i], stored, context)) return false;
        out[names[i]] = std::move(stored);
    }
    return true;
}
}  // namespace json_codec_detail

// A colour as {"r", "g", "b", "a"}.
template <>
struct JsonCodec<Color> {
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};
    static constexpr float Color::*kMembers[] = {&Color::r, &Color::g, &Color::b, &Color::a};
    static bool Read(const Json& in, Color& value, JsonReadContext& context) {
        return json_codec_detail::ReadFloatMembers(in, value, kNames, kMembers, context);
    }
    static bool Write(const Color& value, OrderedJson& out, JsonWriteContext& context) {
        return json_codec_detail::WriteFloatMembers(value, out, kNames, kMembers, context);
    }
};

// A rectangle as {"x", "y", "width", "height"}.
template <>
struct JsonCodec<Rect> {
    static constexpr const char* kNames[] = {"x", "y", "width", "height"};
    static constexpr float Rect::*kMembers[] = {&Rect::x, &Rect::y, &Rect::width, &Rect::height};
    static bool Read(const Json& in, Rect& value, JsonReadContext& context) {
        return json_codec_detail::ReadFloatMembers(in, value, kNames, kMembers, context);
    }
    static bool Write(const Rect& value, OrderedJson& out, JsonWriteContext& context) {
        return json_codec_detail::WriteFloatMembers(value, out, kNames, kMembers, context);
    }
};

// A box as {"center", "extents"}: a missing member keeps its value.
template <>
struct JsonCodec<Bounds> {
    static bool Read(const Json& in, Bounds& value, JsonReadContext& context) {
        if (!in.is_object()) return FailExpected(context, "an object", in);
        Bounds read = value;
        for (auto [name, member] :
             {std::pair{"center", &Bounds::center}, std::pair{"extents", &Bounds::extents}}) {
            auto stored = in.find(name);
            if (stored == in.end()) continue;
            JsonPathScope scope(context.path, name);
            if (!JsonCodec<Vector3>::Read(*stored, read.*member, context)) return false;
        }
        value = read;
        return true;
    }
    static bool Write(const Bounds& value, OrderedJson& out, JsonWriteContext& context) {
        out = OrderedJson::object();
        for (auto [name, member] :
             {std::pair{"center", &Bounds::center}, std::pair{"extents", &Bounds::extents}}) {
            JsonPathScope scope(context.path, name);
            if (!JsonCodec<Vector3>::Write(value.*member, out[name], context)) return false;
        }
        return true;
    }
};

// A curve as {"keys": [{"time", "value", "inTangent", "outTangent"}], "preWrapMode",
// "postWrapMode"}; the wrap modes are integers and may be left out. An infinite tangent (a step)
// is stored as the text "Infinity" or "-Infinity". Keys are sorted by time after a read; two keys
// at one time are refused.
template <>
struct JsonCodec<AnimationCurve> {
    static bool Read(const Json& in, AnimationCurve& value, JsonReadContext& context);
    static bool Write(const AnimationCurve& value, OrderedJson& out, JsonWriteContext& context);
};

// A gradient as {"mode", "colorKeys": [{"color", "time"}], "alphaKeys": [{"alpha", "time"}]};
// a missing member keeps its value. The gradient's own rules apply to what is read (times clamped
// to [0, 1], at most Gradient::kMaxKeys keys of each kind).
template <>
struct JsonCodec<Gradient> {
    static bool Read(const Json& in, Gradient& value, JsonReadContext& context);
    static bool Write(const Gradient& value, OrderedJson& out, JsonWriteContext& context);
};

}  // namespace engine
