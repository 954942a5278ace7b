/*
 * Serves goal pictures from a map paired up from two parallel lists; the const look-up builds it
 * on demand, so the map and its flag are mutable.
 */
#include "ui/hud/missions/goal_icon_collection.h"

#include <algorithm>

#include "core/globals.h"

namespace Zorbel::UI::HUD {

bool GoalIconCollection::TryGetIcon(XML::GoalType type, engine::Sprite*& sprite) const {
    if (!m_tableBuilt) BuildTable();
    sprite = nullptr;
    auto it = m_goalTypeToSprite.find(type);
    if (it == m_goalTypeToSprite.end()) return false;
    sprite = it->second.Get();
    return sprite != nullptr;
}

void GoalIconCollection::BuildTable() const {
    m_tableBuilt = true;
    m_goalTypeToSprite.clear();
    const auto& types = Globals::GoalTypes();
    const std::size_t count = std::min(types.size(), m_goalIcons.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_goalIcons[i].Get()) continue;
        // Index pairs kind and picture: 5 kinds with 3 pictures fill indices 0 to 2. A repeated
        // kind keeps its first picture.
        m_goalTypeToSprite.emplace(types[i], m_goalIcons[i]);
    }
}

}  // namespace Zorbel::UI::HUD
