#pragma once
// `HeadIconCollection`: the icon of each selfie head, as the reward icons show it. The table pairs
// the heads in value order with `m_headIcons`, up to the shorter length; an empty slot is paired
// too (its head has an empty icon).

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"

namespace Zorbel::SelfieMode {

class HeadIconCollection : public engine::DataAsset {
  public:
    HeadIconCollection();

    std::vector<engine::AssetRef<engine::Sprite>> m_headIcons;

    // True with the head's icon (which may be empty) when the head has a slot; false and null
    // otherwise.
    bool TryGetIcon(SelfieModeHeads ofType, engine::Sprite*& icon) const;

    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<HeadIconCollection>& t) {
        t.Field("m_headIcons", &HeadIconCollection::m_headIcons);
    }

  private:
    void BuildTable() const;

    // An asset made in code builds its table on the first look-up.
    mutable bool m_tableBuilt = false;
    mutable std::map<SelfieModeHeads, engine::AssetRef<engine::Sprite>> m_headToIcon;
};

}  // namespace Zorbel::SelfieMode
