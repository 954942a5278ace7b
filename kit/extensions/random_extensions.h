#pragma once
// Random picking and shuffling, and the spelled-out name of an enumeration value.
//
// Draws come from the global generator (engine::Random), so a seeded test sees the same picks.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Extensions {

// A shuffled copy of the elements; each call is a new shuffle.
template <class Sequence>
auto Shuffle(const Sequence& sequence) {
    using T = std::remove_cvref_t<decltype(*std::begin(sequence))>;
    std::vector<T> out(std::begin(sequence), std::end(sequence));
    // Every element is drawn from the ones not yet placed, so all orders are equally likely.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const int j = engine::Random::Range(static_cast<int>(i), static_cast<int>(out.size()));
        std::swap(out[i], out[static_cast<std::size_t>(j)]);
    }
    return out;
}

// In place: each index i swaps with an index drawn from i to the last, both included.
template <class T>
void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

template <class T>
void Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
    std::swap(list[i], list[j]);
}

// The first `count` elements of a shuffled copy.
template <class Sequence>
auto PickRandom(const Sequence& sequence, std::size_t count) {
    auto shuffled = Shuffle(sequence);
    if (shuffled.size() > count) shuffled.resize(count);
    return shuffled;
}

// One element picked uniformly; an empty sequence logs an error and gives a default element.
template <class Sequence>
auto PickRandom(const Sequence& sequence) {
    using T = std::remove_cvref_t<decltype(*std::begin(sequence))>;
    const auto size = static_cast<std::size_t>(std::distance(std::begin(sequence), std::end(sequence)));
    if (size == 0) {
        engine::LogError("PickRandom: the sequence is empty; returning a default element");
        return T{};
    }
    auto it = std::begin(sequence);
    std::advance(it, engine::Random::Range(0, static_cast<int>(size)));
    return T(*it);
}

// "PlayAgain" -> "Play Again", "HTMLParser" -> "HTML Parser", "Level22" -> "Level 22".
std::string AsUpperCamelCaseName(std::string_view name);

template <engine::NamedEnum E>
std::string AsUpperCamelCaseName(E value) {
    return AsUpperCamelCaseName(engine::EnumToName(value));
}

}  // namespace Extensions
