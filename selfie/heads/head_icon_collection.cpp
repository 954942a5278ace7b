/*
 * Builds a map from head value to icon reference and answers look-ups from it. `OnLoaded` builds
 * the map for a loaded asset, and otherwise the first `TryGetIcon` does. Later edits to
 * `m_headIcons` stay unseen until `BuildTable` runs again.
 */
#include "selfie/heads/head_icon_collection.h"

#include <algorithm>

#include "core/globals.h"

namespace Zorbel::SelfieMode {

HeadIconCollection::HeadIconCollection() : m_headIcons(Globals::SelfieModeHeads().size()) {}

bool HeadIconCollection::TryGetIcon(SelfieModeHeads ofType, engine::Sprite*& icon) const {
    if (!m_tableBuilt) BuildTable();
    icon = nullptr;
    auto it = m_headToIcon.find(ofType);
    if (it == m_headToIcon.end()) return false;
    icon = it->second.Get();
    return true;
}

void HeadIconCollection::BuildTable() const {
    m_tableBuilt = true;
    m_headToIcon.clear();
    const auto& heads = Globals::SelfieModeHeads();
    const std::size_t count = std::min(heads.size(), m_headIcons.size());
    // With 5 heads and 3 icons the loop makes 3 entries, so a look-up of the fourth head returns
    // false.
    for (std::size_t i = 0; i < count; ++i) m_headToIcon.emplace(heads[i], m_headIcons[i]);
}

}  // namespace Zorbel::SelfieMode
