#pragma once
// `LootTable`: the designer's list of what a defeated enemy may drop. Each `Pickup` entry takes a
// share of the draw; the shares of one table add up to at most 1 and the rest is the chance of
// dropping nothing.

#include <vector>

#include "core/enums.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Pickups {

struct Pickup {
    PickupType m_type = PickupType::NONE;
    float m_probability = 0.0f;
    int m_numPrismexTokens = 0;
    float m_prismexCharge = 0.0f;

    PickupType Type() const { return m_type; }
    float Probability() const { return m_probability; }
    int NumPrismexTokens() const { return m_numPrismexTokens; }
    float PrismexCharge() const { return m_prismexCharge; }

    static void Reflect(engine::TypeBuilder<Pickup>& t) {
        t.Field("m_type", &Pickup::m_type)
            .Field("m_probability", &Pickup::m_probability)
            .Field("m_numPrismexTokens", &Pickup::m_numPrismexTokens)
            .Field("m_prismexCharge", &Pickup::m_prismexCharge);
    }
};

class LootTable : public engine::DataAsset {
  public:
    std::vector<Pickup> m_entries;

    // One draw of the engine's random value on [0, 1] through SelectPickup.
    Pickup SelectRandomPickup() const;
    // Walks the entries in order, taking each share off `draw`; the first entry that brings it to
    // 0 or below is the result, and a draw left over past the last entry gives a NONE record.
    Pickup SelectPickup(float draw) const;

    static void Reflect(engine::TypeBuilder<LootTable>& t) { t.Field("m_entries", &LootTable::m_entries); }
};

}  // namespace Zorbel::Pickups
