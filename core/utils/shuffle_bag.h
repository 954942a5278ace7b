#pragma once
// `ShuffleBag<T>`: random draws without repetition until every item was drawn, then a reshuffle.
// The bag holds the caller's list by reference and reorders it in place.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Zorbel::Utils {

template <class T>
class ShuffleBag {
  public:
    // No bag for an empty list.
    static std::unique_ptr<ShuffleBag> Make(std::vector<T>& items) {
        if (items.empty()) return nullptr;
        return std::make_unique<ShuffleBag>(items);
    }

    explicit ShuffleBag(std::vector<T>& items)
        : m_items(items), m_currentIndex(static_cast<int>(items.size())) {}

    // The next item; a list that shrank to empty since the bag was made gives the default value
    // and an error instead of a read out of range.
    T GetNext() {
        if (m_items.empty()) {
            engine::LogError("ShuffleBag: the list is empty; returning a default value");
            return T{};
        }
        if (m_currentIndex >= static_cast<int>(m_items.size())) {
            Shuffle();
            m_currentIndex = 0;
        }
        return m_items[static_cast<std::size_t>(m_currentIndex++)];
    }

    // Fisher-Yates in place.
    void Shuffle() {
        int n = static_cast<int>(m_items.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            std::swap(m_items[static_cast<std::size_t>(n)], m_items[static_cast<std::size_t>(k)]);
        }
    }

  private:
    std::vector<T>& m_items;
    int m_currentIndex;
};

}  // namespace Zorbel::Utils

// `KeyValuePair.Create(key, value)`.
struct KeyValuePair {
    template <class K, class V>
    static std::pair<K, V> Create(K key, V value) {
        return {std::move(key), std::move(value)};
    }
};
