/*
 * Stores stats under normalized keys, so lookups ignore case and outer whitespace and treat a
 * space like an underscore. For serialization the map is flattened into two parallel lists and
 * rebuilt from them.
 */
#include "gameplay/combat/character_stats.h"

#include <cctype>

namespace Zorbel::Gameplay {

// Turns " max health " into "MAX_HEALTH". Trimming comes before the replacement, or the outer
// spaces would become underscores. A blank key gives an empty string.
std::string CharacterStats::Format(std::string_view key) {
    std::string s;
    s.reserve(key.size());
    for (char c : key) s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    s = s.substr(first, last - first + 1);
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

bool CharacterStats::GetStat(std::string_view key, StatRef& stat) const {
    if (const StatRef* found = m_characterStats.Find(Format(key))) {
        stat = *found;
        // An entry holding a null stat counts as not found.
        return stat != nullptr;
    }
    stat.reset();
    return false;
}

StatRef CharacterStats::GetStat(std::string_view key) const {
    StatRef stat;
    GetStat(key, stat);
    return stat;
}

void CharacterStats::SetStat(std::string_view key, StatRef stat) {
    m_characterStats.Set(Format(key), std::move(stat));
}

void CharacterStats::OnBeforeSerialize() {
    m_keys.clear();
    m_values.clear();
    for (const auto& [key, stat] : m_characterStats) {
        m_keys.push_back(Format(key));
        m_values.push_back(stat);
    }
}

void CharacterStats::OnAfterDeserialize() {
    m_characterStats.Clear();
    // Lists of unequal length are read up to the shorter one, and the first of duplicate keys
    // wins.
    const std::size_t n = m_keys.size() < m_values.size() ? m_keys.size() : m_values.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!m_characterStats.Contains(m_keys[i])) m_characterStats.Set(m_keys[i], m_values[i]);
}

}  // namespace Zorbel::Gameplay
