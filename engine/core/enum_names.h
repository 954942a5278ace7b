#pragma once
// Names of enumeration values, for the stored forms that write enumerations by name.
//
// Specialise engine::EnumNames right after the enumeration, at global scope, listing every value
// with its exact name in declaration order:
//
//     enum class BoosterType { DAMAGE = 0, DEFENSE = 1 };
//     template <>
//     struct engine::EnumNames<BoosterType> {
//         static constexpr engine::EnumName<BoosterType> entries[] = {
//             {BoosterType::DAMAGE, "DAMAGE"},
//             {BoosterType::DEFENSE, "DEFENSE"},
//         };
//     };
//
// A flag enumeration adds `static constexpr bool isFlags = true;`. Its combined values are written
// as names separated by one blank (see FlagsToNames).

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::entries[0].name } -> std::convertible_to<std::string_view>;
};

namespace enum_names_detail {
template <class E>
constexpr bool DeclaredFlags() {
    if constexpr (requires { EnumNames<E>::isFlags; }) {
        return EnumNames<E>::isFlags;
    } else {
        return false;
    }
}
}  // namespace enum_names_detail

template <NamedEnum E>
inline constexpr bool IsFlags = enum_names_detail::DeclaredFlags<E>();

// The value with exactly this name (case matters).
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The name of the first entry with exactly this value; empty when no entry has it.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

// A flag value as names: the name of an entry equal to the whole value when there is one;
// otherwise, walking the entries in declaration order, each entry whose bits are all still set is
// written and its bits cleared (35 -> "MELEE_CLOWN RANGED_CLOWN MELEE_BEE"). Zero without a named
// zero entry is "". Bits that no entry names are dropped.
template <NamedEnum E>
std::string FlagsToNames(E value) {
    using U = std::make_unsigned_t<std::underlying_type_t<E>>;
    std::string_view exact = EnumToName(value);
    if (!exact.empty()) return std::string(exact);
    U remaining = static_cast<U>(value);
    std::string out;
    for (const auto& entry : EnumNames<E>::entries) {
        const U bits = static_cast<U>(entry.value);
        if (bits == 0 || (remaining & bits) != bits) continue;
        if (!out.empty()) out += ' ';
        out += entry.name;
        remaining = static_cast<U>(remaining & ~bits);
    }
    return out;
}

// The reverse of FlagsToNames: names separated by blanks (any XML white space), combined; "" is 0.
// An unknown name gives nothing.
template <NamedEnum E>
std::optional<E> FlagsFromNames(std::string_view text) {
    using U = std::make_unsigned_t<std::underlying_type_t<E>>;
    U combined = 0;
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end])) ++end;
        if (end == i) break;
        const std::optional<E> one = EnumFromName<E>(text.substr(i, end - i));
        if (!one.has_value()) return std::nullopt;
        combined = static_cast<U>(combined | static_cast<U>(*one));
        i = end;
    }
    return static_cast<E>(combined);
}

}  // namespace engine
