#pragma once
// `WeightedList<T>`: elements with integer weights, picked at random in proportion to them.
//
// A pick draws v uniformly in [0, 1] (the global generator) and takes the first index whose running
// weight sum reaches v * total (index 0 when none does), so a zero-weight first element comes only
// when v is exactly 0. Picking from an empty list logs an error and gives a default element.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

template <class T>
class WeightedList {
  public:
    int Length() const { return _length; }
    int Count() const { return _length; }

    void Add(T element, int weight) {
        elements.push_back(std::move(element));
        weights.push_back(weight);
        ++_length;
    }
    void Add(int weight, T element) requires(!std::is_same_v<T, int>) { Add(std::move(element), weight); }
    // Every element of the sequence, with the same weight.
    template <class Sequence>
    requires(!std::is_convertible_v<const Sequence&, T>) void Add(const Sequence& items, int weight) {
        for (const auto& e : items) Add(T(e), weight);
    }

    // Removes the first occurrence and its weight; an absent element changes nothing.
    void Remove(const T& element) {
        auto it = std::find(elements.begin(), elements.end(), element);
        if (it == elements.end()) return;
        RemoveAt(static_cast<int>(it - elements.begin()));
    }
    // Out of range changes nothing.
    void RemoveAt(int i) {
        if (i < 0 || i >= static_cast<int>(elements.size())) return;
        weights.erase(weights.begin() + i);
        elements.erase(elements.begin() + i);
        --_length;
    }
    void Clear() {
        elements.clear();
        weights.clear();
        _length = 0;
    }

    T RandomElement() {
        const int i = PickIndex(engine::Random::Value());
        return i < 0 ? T{} : elements[static_cast<std::size_t>(i)];
    }

    // Adds addedWeight to every weight, picks, and sets the picked element's weight to resetValue.
    T GetDynamicElement(int addedWeight, int resetValue) {
        for (int& w : weights) w += addedWeight;
        const int i = PickIndex(engine::Random::Value());
        if (i < 0) return T{};
        weights[static_cast<std::size_t>(i)] = resetValue;
        return elements[static_cast<std::size_t>(i)];
    }

    // The index a pick takes for the draw v in [0, 1]; -1 (with an error) for an empty list.
    int PickIndex(float v) const {
        if (elements.empty()) {
            engine::LogError("WeightedList: picking from an empty list gives a default element");
            return -1;
        }
        double total = 0.0;
        for (int w : weights) total += w;
        const double target = static_cast<double>(v) * total;
        double running = 0.0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            running += weights[i];
            if (target <= running) return static_cast<int>(i);
        }
        return 0;
    }

    std::vector<T> elements;
    std::vector<int> weights;

  private:
    int _length = 0;
};
