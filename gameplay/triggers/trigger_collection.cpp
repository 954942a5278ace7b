/*
 * Finds condition assets by guid through a table built from the list on the first look-up. The
 * table is built only once, so the list must be complete before that; later changes to it are not
 * seen.
 */
#include "gameplay/triggers/trigger_collection.h"

#include "engine/core/log.h"

namespace Zorbel::Triggers {

bool TriggerCollection::TryGetBaseTriggerAsset(const std::string& guid, BaseTriggerAsset*& asset) const {
    if (!m_tableBuilt) BuildTable();
    // Cleared before the search, so a failed look-up cannot leave the caller's old pointer in
    // place.
    asset = nullptr;
    auto it = m_guidToBaseTriggerAsset.find(guid);
    if (it == m_guidToBaseTriggerAsset.end()) return false;
    asset = it->second.Get();
    // A guid in the table still counts as not found if its reference now gives null.
    return asset != nullptr;
}

std::unique_ptr<TriggerCollection> TriggerCollection::Make(const std::vector<BaseTriggerAsset*>& triggers) {
    auto collection = std::make_unique<TriggerCollection>();
    for (BaseTriggerAsset* trigger : triggers) collection->m_triggers.emplace_back(trigger);
    return collection;
}

void TriggerCollection::BuildTable() const {
    m_tableBuilt = true;
    m_guidToBaseTriggerAsset.clear();
    for (const engine::AssetRef<BaseTriggerAsset>& entry : m_triggers) {
        BaseTriggerAsset* asset = entry.Get();
        if (!asset) continue;
        // `emplace` leaves an existing key alone, which is what keeps the first of two equal
        // guids.
        if (!m_guidToBaseTriggerAsset.emplace(asset->Guid(), asset).second) {
            engine::LogWarning(
                "The trigger collection \"{}\" lists two condition assets with the guid \"{}\"; "
                "the first is used",
                Path(), asset->Guid());
        }
    }
}

}  // namespace Zorbel::Triggers
