/*
 * Pairs each camera filter with an icon by position and answers icon look-ups from the resulting
 * map. Loading the asset builds the map; an asset that was never loaded builds it on its first
 * look-up.
 */
#include "selfie/filters/filter_icon_collection.h"

#include <algorithm>

#include "core/globals.h"

namespace Zorbel::SelfieMode {

FilterIconCollection::FilterIconCollection() : m_filterIcons(Globals::SelfieModeFilters().size()) {}

bool FilterIconCollection::TryGetIcon(SelfieModeFilters ofType, engine::Sprite*& icon) const {
    // The table is a snapshot: icons changed in `m_filterIcons` after this point show up only when
    // BuildTable runs again.
    if (!m_tableBuilt) BuildTable();
    icon = nullptr;
    auto it = m_filterToIcon.find(ofType);
    if (it == m_filterToIcon.end()) return false;
    icon = it->second.Get();
    return true;
}

void FilterIconCollection::BuildTable() const {
    m_tableBuilt = true;
    m_filterToIcon.clear();
    const auto& filters = Globals::SelfieModeFilters();
    // Loaded data may hold a different number of icons than there are filters. With 5 filters and
    // 3 icons, i runs from 0 to 2 and the last two filters get no entry, so TryGetIcon gives false
    // for them.
    const std::size_t count = std::min(filters.size(), m_filterIcons.size());
    for (std::size_t i = 0; i < count; ++i) m_filterToIcon.emplace(filters[i], m_filterIcons[i]);
}

}  // namespace Zorbel::SelfieMode
