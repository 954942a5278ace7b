#pragma once
// What a booster button of the power-up screen carries: its booster (`BoosterAssetInfo`) and the
// two children that show its count and its "selected" mark (`BoosterComponents`).

#include "engine/content/asset_ref.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "progression/upgrades/boosters.h"

namespace Zorbel::UI::PowerupSelection {

class BoosterAssetInfo : public engine::Component {
  public:
    engine::AssetRef<Upgrades::BoosterAsset> m_asset;

    Upgrades::BoosterAsset* Asset() const { return m_asset.Get(); }

    static void Reflect(engine::TypeBuilder<BoosterAssetInfo>& t) {
        t.Field("m_asset", &BoosterAssetInfo::m_asset);
    }
};

class BoosterComponents : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_boosterText;
    engine::Ref<engine::SceneObject> m_selected;

    engine::SceneObject* BoosterText() const { return m_boosterText.Get(); }
    engine::SceneObject* Selected() const { return m_selected.Get(); }

    static void Reflect(engine::TypeBuilder<BoosterComponents>& t) {
        t.Field("m_boosterText", &BoosterComponents::m_boosterText)
            .Field("m_selected", &BoosterComponents::m_selected);
    }
};

}  // namespace Zorbel::UI::PowerupSelection
