#pragma once
// `CharacterStats`: a character's table of named stats. Keys are normalised on every look-up
// (upper case, trimmed, each blank turned into "_"). The table is stored as two parallel lists,
// flattened before a write and rebuilt after a read.

#include <string>
#include <string_view>
#include <vector>

#include "core/save/ordered_map.h"
#include "engine/scene/component.h"
#include "gameplay/combat/stat.h"

namespace Zorbel::Gameplay {

class CharacterStats : public engine::Component {
  public:
    static std::string Format(std::string_view key);

    // True and the shared stat when the normalised key is present; false and an empty reference
    // otherwise.
    bool GetStat(std::string_view key, StatRef& stat) const;
    StatRef GetStat(std::string_view key) const;

    // Adds or replaces a stat under the normalised key (content and tests build tables this way).
    void SetStat(std::string_view key, StatRef stat);
    const Save::OrderedMap<std::string, StatRef>& Table() const { return m_characterStats; }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    static void Reflect(engine::TypeBuilder<CharacterStats>& t) {
        t.Field("m_keys", &CharacterStats::m_keys).Field("m_values", &CharacterStats::m_values);
    }

  private:
    std::vector<std::string> m_keys;
    std::vector<StatRef> m_values;
    Save::OrderedMap<std::string, StatRef> m_characterStats;
};

}  // namespace Zorbel::Gameplay
