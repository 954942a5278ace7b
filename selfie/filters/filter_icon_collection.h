#pragma once
// `FilterIconCollection`: the icon of each camera filter, as the reward icons show it. The table
// pairs the filters in value order with `m_filterIcons`, up to the shorter length; an empty slot is
// paired too (its filter has an empty icon).

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"

namespace Zorbel::SelfieMode {

class FilterIconCollection : public engine::DataAsset {
  public:
    FilterIconCollection();

    std::vector<engine::AssetRef<engine::Sprite>> m_filterIcons;

    // True with the filter's icon (which may be empty) when the filter has a slot; false and null
    // otherwise.
    bool TryGetIcon(SelfieModeFilters ofType, engine::Sprite*& icon) const;

    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<FilterIconCollection>& t) {
        t.Field("m_filterIcons", &FilterIconCollection::m_filterIcons);
    }

  private:
    void BuildTable() const;

    // An asset made in code builds its table on the first look-up.
    mutable bool m_tableBuilt = false;
    mutable std::map<SelfieModeFilters, engine::AssetRef<engine::Sprite>> m_filterToIcon;
};

}  // namespace Zorbel::SelfieMode
