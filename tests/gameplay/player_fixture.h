#pragma once
// A test world with the player: the object tagged "MainCamera" at the origin looking along +z,
// carrying the reticle finder and the transforming device with its human form (and any other
// forms a test adds), plus enemies with health.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/prismex.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace gameplay_test {

using Stats = std::vector<std::pair<const char*, float>>;

inline void SetStats(Zorbel::Gameplay::CharacterStats& table, const Stats& stats) {
    for (const auto& [key, value] : stats)
        table.SetStat(key,
                      std::make_shared<Zorbel::Gameplay::Stat>(value, 0.0f, value > 100.0f ? value : 100.0f));
}

class PlayerFixture : public ::testing::Test {
  protected:
    static constexpr int kEnemyLayer = 9;

    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    // The player, inactive until ActivatePlayer, with a human form of 100 health.
    engine::SceneObject& MakePlayer(const Stats& humanStats = {}) {
        player = &world.CreateObject("Player", nullptr, false);
        player->SetTag("MainCamera");
        finder = &player->AddComponent<Zorbel::Gameplay::FindTargetInReticle>();
        finder->m_mask = 1u << kEnemyLayer;
        device = &player->AddComponent<Zorbel::Gameplay::Prismex>();
        human = &AddForm(Zorbel::Gameplay::AlienFormType::JARN, humanStats);
        return *player;
    }

    // A form child of the player, inactive, with 100 health and the given stats.
    engine::SceneObject& AddForm(Zorbel::Gameplay::AlienFormType type, const Stats& stats) {
        auto& form = world.CreateObject("form " + std::to_string(static_cast<int>(type)),
                                        &player->GetTransform(), false);
        form.AddComponent<Zorbel::Gameplay::AlienFormInfo>().m_type = type;
        auto& table = form.AddComponent<Zorbel::Gameplay::CharacterStats>();
        SetStats(table, {{"HEALTH", 100.0f}});
        SetStats(table, stats);
        form.AddComponent<Zorbel::Gameplay::Health>();
        return form;
    }

    void ActivatePlayer() { player->SetActive(true); }

    float HealthOf(engine::SceneObject& object) {
        return object.GetComponent<Zorbel::Gameplay::Health>()->Stat()->Value();
    }

    // An enemy on the enemy layer with a unit sphere and the given health.
    engine::SceneObject& MakeEnemy(const engine::Vector3& position, float health = 100.0f) {
        auto& enemy = world.CreateObject("Enemy", nullptr, false);
        enemy.SetLayer(kEnemyLayer);
        enemy.GetTransform().SetPosition(position);
        enemy.AddComponent<engine::SphereCollider>().radius = 1.0f;
        auto& table = enemy.AddComponent<Zorbel::Gameplay::CharacterStats>();
        table.SetStat("HEALTH", std::make_shared<Zorbel::Gameplay::Stat>(health, 0.0f, 100.0f));
        enemy.AddComponent<Zorbel::Gameplay::Health>();
        enemy.SetActive(true);
        return enemy;
    }

    engine::testing::TestWorld world;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* human = nullptr;
    Zorbel::Gameplay::FindTargetInReticle* finder = nullptr;
    Zorbel::Gameplay::Prismex* device = nullptr;
};

}  // namespace gameplay_test
