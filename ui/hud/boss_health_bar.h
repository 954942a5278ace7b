#pragma once
// The boss health bar: a pooled bar taken out when a boss is spawned, placed under the HUD object
// tagged "BossHealthBar", bound to the boss's health, and given back when the boss is despawned.

#include <map>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/template.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/stat.h"
#include "gameplay/enemies/enemy_identity.h"

namespace Zorbel::UI::HUD {

// The bar's fill: the bound health's share, following its stat until the pool takes the bar back.
class BossHealthBar : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Image>;

    // Binds the bar to a boss's health (a bar still bound to another one lets that one go first).
    void Setup(Gameplay::Health* health);
    Gameplay::Health* BoundHealth() const { return m_health.Get(); }
    // Pool despawn message.
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<BossHealthBar>& t) {
        t.Method("OnDespawned", &BossHealthBar::OnDespawned);
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnValueChanged(float value, float old);
    void Apply();
    void Unbind();

    engine::Ref<engine::Image> m_fill;
    engine::Ref<Gameplay::Health> m_health;
    Gameplay::StatRef m_stat;  // the stat listened to
};

// On the bar template: its parts.
class BossHealthBarComponents : public engine::Component {
  public:
    engine::Ref<BossHealthBar> m_healthBar;
    engine::Ref<engine::Text> m_bossName;
    engine::Ref<engine::Image> m_icon;

    BossHealthBar* HealthBar() const { return m_healthBar.Get(); }
    engine::Text* BossName() const { return m_bossName.Get(); }
    engine::Image* BossIcon() const { return m_icon.Get(); }

    static void Reflect(engine::TypeBuilder<BossHealthBarComponents>& t) {
        t.Field("m_healthBar", &BossHealthBarComponents::m_healthBar)
            .Field("m_bossName", &BossHealthBarComponents::m_bossName)
            .Field("m_icon", &BossHealthBarComponents::m_icon);
    }
};

// On the boss: spawns its bar from the pool when the boss is spawned and returns it when the boss
// is despawned. `m_icons` holds one picture per boss in BossCharacters order.
class SetupBossHealthBar : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Gameplay::EntityInfo>;
    static constexpr const char* BOSS_HEALTH_BAR_TAG = "BossHealthBar";

    engine::TemplateRef<> m_healthBarTemplate;
    std::string m_name;
    engine::Ref<Gameplay::Health> m_health;
    std::vector<engine::AssetRef<engine::Sprite>> m_icons = std::vector<engine::AssetRef<engine::Sprite>>(3);

    // The bar this boss holds, or null.
    engine::SceneObject* Bar() const { return m_newInstance.Get(); }
    // Pool messages.
    void OnSpawned();
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<SetupBossHealthBar>& t) {
        t.Field("m_healthBarTemplate", &SetupBossHealthBar::m_healthBarTemplate)
            .Field("m_name", &SetupBossHealthBar::m_name)
            .Field("m_health", &SetupBossHealthBar::m_health)
            .Field("m_icons", &SetupBossHealthBar::m_icons)
            .Method("OnSpawned", &SetupBossHealthBar::OnSpawned)
            .Method("OnDespawned", &SetupBossHealthBar::OnDespawned);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::SceneObject> m_newInstance;
    engine::Ref<Gameplay::EntityInfo> m_entityInfo;
    std::map<Gameplay::BossCharacters, engine::AssetRef<engine::Sprite>> m_characterToIcon;
};

}  // namespace Zorbel::UI::HUD
