/*
 * Sets two HUD visuals from data held elsewhere: an image's sprite from the level's chapter, and
 * an object's active state from the chosen booster. Both look their source up when they run and
 * subscribe to nothing, so later changes do not show by themselves.
 */
#include "ui/hud/level_badges.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/scene/world.h"
#include "progression/upgrades/boosters.h"

namespace Zorbel::UI::HUD {

void SetImageFromChapter::Awake() {
    m_image.Reset(GetComponent<engine::Image>());
    m_instantiateOrGetLevelData.Reset(GetComponent<Levels::InstantiateOrGetLevelData>());
}

void SetImageFromChapter::Start() {
    engine::Image* image = m_image.Get();
    Levels::InstantiateOrGetLevelData* finder = m_instantiateOrGetLevelData.Get();
    Levels::LevelDataContainer* container = finder ? finder->LevelData() : nullptr;
    const Levels::LevelData* level = container ? container->Data() : nullptr;
    if (!image || !level) return;
    const auto& chapters = Globals::Chapters();
    // Chapters beyond the shorter list have no picture; without a match the image keeps its
    // sprite.
    const std::size_t n = std::min(m_sprites.size(), chapters.size());
    for (std::size_t i = 0; i < n; ++i)
        if (chapters[i] == level->Chapter()) image->sprite.Reset(m_sprites[i].Get());
}

void SetActiveIfBooster::OnEnable() {
    engine::SceneObject* holder = GetWorld().FindWithTag(BOOSTER_TAG);
    auto* data = holder ? holder->GetComponent<Upgrades::BoosterData>() : nullptr;
    engine::SceneObject* object = m_objectToEnable.Get();
    if (!data || !object) return;
    const Upgrades::BoosterAsset* booster = data->Booster();
    // A holder that carries no booster hides the object too.
    object->SetActive(booster && booster->Type() == m_type);
}

}  // namespace Zorbel::UI::HUD
