#pragma once
// HUD widgets that show what was chosen before the level: the chapter's artwork and the chosen
// booster's badge.

#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::UI::HUD {

// When it starts: shows the picture of the current level's chapter (`m_sprites` holds one per
// chapter, in chapter order).
class SetImageFromChapter : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Image, Levels::InstantiateOrGetLevelData>;

    std::vector<engine::AssetRef<engine::Sprite>> m_sprites;

    static void Reflect(engine::TypeBuilder<SetImageFromChapter>& t) {
        t.Field("m_sprites", &SetImageFromChapter::m_sprites);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Image> m_image;
    engine::Ref<Levels::InstantiateOrGetLevelData> m_instantiateOrGetLevelData;
};

// Each time it is enabled: shows `m_objectToEnable` exactly when the booster carried by the object
// tagged "Booster" is of type `m_type`. Without that object or its BoosterData nothing changes.
class SetActiveIfBooster : public engine::Component {
  public:
    static constexpr const char* BOOSTER_TAG = "Booster";

    engine::Ref<engine::SceneObject> m_objectToEnable;
    Upgrades::BoosterType m_type = Upgrades::BoosterType::DAMAGE;

    static void Reflect(engine::TypeBuilder<SetActiveIfBooster>& t) {
        t.Field("m_objectToEnable", &SetActiveIfBooster::m_objectToEnable)
            .Field("m_type", &SetActiveIfBooster::m_type);
    }

  protected:
    void OnEnable() override;
};

}  // namespace Zorbel::UI::HUD
