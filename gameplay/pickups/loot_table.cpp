/*
 * Picks one loot entry for a draw by using up the entries' shares in list order.
 */
#include "gameplay/pickups/loot_table.h"

#include "engine/core/random.h"

namespace Zorbel::Pickups {

Pickup LootTable::SelectRandomPickup() const {
    return SelectPickup(engine::Random::Value());
}

Pickup LootTable::SelectPickup(float draw) const {
    for (const Pickup& entry : m_entries) {
        // With shares 0.2 and 0.3, a draw of 0.4 leaves 0.2, then -0.1, so the second entry wins.
        draw -= entry.Probability();
        if (draw <= 0.0f) return entry;
    }
    return Pickup{};
}

}  // namespace Zorbel::Pickups
