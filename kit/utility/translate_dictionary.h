#pragma once
// `Utility::TranslateDictionary`: a map that creates a default entry for a key read before it was
// written (unless `Initialized` is set). Entries are never moved once made, so a pointer to one
// stays good while the dictionary lives and the entry is not replaced.

#include <map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Utility {

template <class TKey, class TValue>
class TranslateDictionary {
  public:
    TranslateDictionary() = default;

    bool Initialized() const { return initialized_; }
    void SetInitialized(bool v) { initialized_ = v; }

    // The stored value; a missing key first gets a default value unless Initialized is set, in
    // which case a missing key gives null.
    TValue* Get(const TKey& key) {
        auto it = Dictionary.find(key);
        if (it == Dictionary.end()) {
            if (initialized_) return nullptr;
            it = Dictionary.try_emplace(key).first;
        }
        return &it->second;
    }
    // Stores or replaces the value.
    void Set(const TKey& key, TValue value) { Dictionary.insert_or_assign(key, std::move(value)); }

    // One of the stored values, picked uniformly; null (with an error) when there is none.
    TValue* RandomElement() {
        if (Dictionary.empty()) {
            engine::LogError("TranslateDictionary.RandomElement: the dictionary is empty");
            return nullptr;
        }
        auto it = Dictionary.begin();
        std::advance(it, engine::Random::Range(0, static_cast<int>(Dictionary.size())));
        return &it->second;
    }

    std::map<TKey, TValue> Dictionary;

  private:
    bool initialized_ = false;
};

}  // namespace Utility
