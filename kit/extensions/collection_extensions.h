#pragma once
// List, text, transform and slider helpers of the kit's Extensions.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/slider.h"
#include "kit/ranges/min_max.h"

namespace Extensions {

// Removes and returns the element at index; out of range logs an error and gives a default element.
template <class T>
T PopAt(std::vector<T>& list, std::size_t index) {
    if (index >= list.size()) {
        engine::LogError("PopAt: index {} is outside a list of {}", index, list.size());
        return T{};
    }
    T value = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return value;
}

// Removes and returns an element picked uniformly; an empty list logs an error and gives a default.
template <class T>
T PopRandom(std::vector<T>& list) {
    if (list.empty()) {
        engine::LogError("PopRandom: the list is empty; returning a default element");
        return T{};
    }
    const int i = engine::Random::Range(0, static_cast<int>(list.size()));
    return PopAt(list, static_cast<std::size_t>(i));
}

// True when every element of the first collection is in the second (repeats do not count).
template <class A, class B>
bool IsSubsetOf(const A& first, const B& second) {
    for (const auto& e : first)
        if (std::find(std::begin(second), std::end(second), e) == std::end(second)) return false;
    return true;
}

// Destroys every child object of root (deferred, as Destroy is).
void DestroyChildren(engine::Transform* root);
engine::Vector3 ToXZ(const engine::Vector2& v);
// Upper-cases the first character and every character after a blank (U+0020), when they are
// lower-case letters; everything else is kept.
std::string UpperCaseWords(std::string_view value);
// The slider's minimum, maximum and value become the range's.
void MatchValues(engine::Slider& slider, const MinMaxInt& range);
void MatchValues(engine::Slider& slider, const MinMaxFloat& range);
// Local position 0, local rotation identity, local scale 1.
void Reset(engine::Transform& transform);

}  // namespace Extensions
