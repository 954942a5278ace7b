#pragma once
// `GoalIconCollection`: the goal picture of each feed goal kind, for the daily and weekly mission
// icons. `m_goalIcons[i]` is the picture of the i-th goal kind in value order; the table pairs
// them up to the shorter length and leaves out empty slots, so a kind without a picture is simply
// not found.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"

namespace Zorbel::UI::HUD {

class GoalIconCollection : public engine::DataAsset {
  public:
    std::vector<engine::AssetRef<engine::Sprite>> m_goalIcons;

    // True and the picture when the table holds `type`; false and null otherwise.
    bool TryGetIcon(XML::GoalType type, engine::Sprite*& sprite) const;

    // The table is built when the asset is loaded, or on the first look-up of one made in code.
    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<GoalIconCollection>& t) {
        t.Field("m_goalIcons", &GoalIconCollection::m_goalIcons);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<XML::GoalType, engine::AssetRef<engine::Sprite>> m_goalTypeToSprite;
};

}  // namespace Zorbel::UI::HUD
