#pragma once
// A small map that keeps its entries in insertion order (the save record's maps are walked and
// stored in that order). Look-ups are linear; the maps hold a few dozen entries in play, though a
// stored record read from outside may hold many, so whole rebuilds go through AppendNew.

#include <utility>
#include <vector>

namespace Zorbel::Save {

template <class K, class V>
class OrderedMap {
  public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value under the key, or the type's default when the key has no entry.
    V Get(const K& key) const {
        const V* v = Find(key);
        return v ? *v : V{};
    }
    // Stores the value: an existing key keeps its position, a new one goes to the end.
    V& Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    // Appends without looking the key up: for callers that know it is not stored yet.
    V& AppendNew(const K& key, V value) {
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    void Clear() { entries_.clear(); }
    void Reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t Size() const { return entries_.size(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const OrderedMap&) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace Zorbel::Save
