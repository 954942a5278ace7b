/*
 * Splits the work between two components. SetupBossHealthBar, on the boss, spawns a bar, writes
 * the name, hands over the boss's health and picks an icon; BossHealthBar, on the bar, turns stat
 * changes into an image fill. They meet through the BossHealthBarComponents found on the spawned
 * bar. Because bars are reused, a binding has to end in Unbind, be it by a new Setup, a despawn or
 * destruction.
 */
#include "ui/hud/boss_health_bar.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::UI::HUD {

// ---- BossHealthBar

void BossHealthBar::Awake() {
    m_fill.Reset(GetComponent<engine::Image>());
}

void BossHealthBar::OnDestroy() {
    Unbind();
}

void BossHealthBar::Setup(Gameplay::Health* health) {
    // Has to run before m_stat is replaced: the listener is removed through m_stat, so the former
    // stat would otherwise keep driving this bar.
    Unbind();
    m_health.Reset(health);
    if (!health || !health->Stat()) return;
    m_stat = health->Stat();
    // The listener only hears later changes, so the current value is drawn here.
    Apply();
    m_stat->OnValueChanged().AddListener(this, &BossHealthBar::OnValueChanged);
}

void BossHealthBar::OnDespawned() {
    Unbind();
}

void BossHealthBar::Unbind() {
    if (m_stat) m_stat->OnValueChanged().RemoveListener(this, &BossHealthBar::OnValueChanged);
    m_stat.reset();
}

void BossHealthBar::OnValueChanged(float, float) {
    Apply();
}

void BossHealthBar::Apply() {
    engine::Image* fill = m_fill.Get();
    if (!fill || !m_stat) return;
    const float max = m_stat->Max();
    // A value of 50 with a maximum of 200 fills 0.25; a maximum of 0 or less shows an empty bar
    // instead of dividing by zero.
    fill->SetFillAmount(max > 0.0f ? m_stat->Value() / max : 0.0f);
}

// ---- SetupBossHealthBar

void SetupBossHealthBar::Awake() {
    m_entityInfo.Reset(GetComponent<Gameplay::EntityInfo>());
    m_characterToIcon.clear();
    const auto& bosses = Globals::BossCharacters();
    const std::size_t n = std::min(bosses.size(), m_icons.size());
    for (std::size_t i = 0; i < n; ++i) m_characterToIcon.emplace(bosses[i], m_icons[i]);
}

void SetupBossHealthBar::OnSpawned() {
    engine::SceneObject* place = GetWorld().FindWithTag(BOSS_HEALTH_BAR_TAG);
    engine::Template* templ = m_healthBarTemplate.Get();
    if (!place || !templ) return;
    engine::SceneObject* bar =
        engine::ObjectPool::Get(GetWorld())
            .Spawn(*templ, place->GetTransform().Position(), engine::Identity(), &place->GetTransform());
    // Stored before the parts are checked, so that a bar without BossHealthBarComponents still
    // goes back to the pool in OnDespawned.
    m_newInstance.Reset(bar);
    auto* parts = bar ? bar->GetComponent<BossHealthBarComponents>() : nullptr;
    if (!parts) return;
    if (engine::Text* name = parts->BossName()) name->SetText(m_name);
    if (BossHealthBar* healthBar = parts->HealthBar()) healthBar->Setup(m_health.Get());

    const Gameplay::EntityInfo* info = m_entityInfo.Get();
    // Only a starting value for the out parameter; it is not used unless FromEntityType succeeds.
    Gameplay::BossCharacters boss = Gameplay::BossCharacters::GRINMAW;
    if (!info || !Gameplay::BossCharactersUtils::FromEntityType(info->Type(), boss)) return;
    auto it = m_characterToIcon.find(boss);
    engine::Image* icon = parts->BossIcon();
    if (icon && it != m_characterToIcon.end() && it->second) icon->sprite.Reset(it->second.Get());
}

void SetupBossHealthBar::OnDespawned() {
    // Only a bar this boss holds goes back, and only once: a later despawn must not return a bar
    // that the pool has since handed to another boss.
    if (engine::SceneObject* bar = m_newInstance.Get()) {
        engine::ObjectPool& pool = engine::ObjectPool::Get(GetWorld());
        if (pool.IsSpawned(*bar)) pool.Despawn(*bar);
    }
    m_newInstance.Reset();
}

}  // namespace Zorbel::UI::HUD
