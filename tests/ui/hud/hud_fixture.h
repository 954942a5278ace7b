/*
 * Builds the pieces HUD tests share and keeps pointers to them, so that a test can change the
 * player's state and look at the widgets. Set-up clears the global state and registers the types;
 * a test then makes the loadout, the player and its widgets, in that order. Elements and the
 * player are put together while inactive, so components wake with their fields and children in
 * place. Everything is created in one world per test, and the stored pointers do not own it.
 */
#pragma once
// A test world for the HUD: every type registered, a screen-space canvas, a loadout, and the
// player object (tagged "MainCamera") with the transforming device and its form objects.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/textures/sprite.h"
#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/prismex.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/register_game_ui_types.h"

namespace hud_test {

using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::SelectedAlien;

// Notes the kinds of the bus events it listens to, in order.
struct BusLog : engine::Lifetime {
    explicit BusLog(std::vector<GameEvents> kinds) : kinds(std::move(kinds)) {
        // The parameter hides the member of the same name and has been moved from by now, so the
        // loop has to go through this->kinds.
        for (GameEvents kind : this->kinds) Globals::EventDispatcher().AddListener(kind, this, &BusLog::On);
    }
    // Removes the same kind, object and method that were added, so the dispatcher keeps no pointer
    // to a destroyed log.
    ~BusLog() override {
        for (GameEvents kind : kinds) Globals::EventDispatcher().RemoveListener(kind, this, &BusLog::On);
    }
    void On(Message msg) { seen.push_back(static_cast<int>(msg.Type())); }
    std::vector<GameEvents> kinds;
    std::vector<int> seen;
};

class HudTest : public ::testing::Test {
  protected:
    // Derived fixtures call this before making objects. The reset drops global state left by an
    // earlier test in the same process.
    void SetUp() override {
        Globals::ResetForTests();
        auto& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
    }
    // Runs before the fixture's members are destroyed, so the world and its objects go away after
    // this reset.
    void TearDown() override { Globals::ResetForTests(); }

    // Made on first use and then reused, so every element of a test shares one canvas.
    engine::SceneObject& Canvas() {
        if (!canvas) {
            canvas = &world.CreateObject("Canvas", nullptr, false);
            canvas->AddComponent<engine::Canvas>();
            canvas->SetActive(true);
        }
        return *canvas;
    }

    // An inactive UI element under the canvas, anchored at its bottom left, centred at `centre`.
    engine::SceneObject& MakeElement(const std::string& name, engine::Vector2 centre = {100, 100},
                                     engine::Vector2 size = {100, 100}) {
        engine::SceneObject& object = world.CreateObject(name, &Canvas().GetTransform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With both anchors on one point the size delta is the full size; the defaults cover 50 to
        // 150 on both axes.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        // Still inactive: the caller adds components, sets their fields and then activates it.
        return object;
    }

    // The loadout, made before the device so that the device reads it.
    Zorbel::Gameplay::CharacterData& MakeLoadout(SelectedAlien one, SelectedAlien two, SelectedAlien three) {
        auto& holder = world.CreateObject("loadout");
        holder.SetTag("CharacterData");
        auto& data = holder.AddComponent<Zorbel::Gameplay::CharacterData>();
        data.SetCharacterInSlot(Zorbel::Gameplay::CharacterSlot::SLOT_ONE, one);
        data.SetCharacterInSlot(Zorbel::Gameplay::CharacterSlot::SLOT_TWO, two);
        data.SetCharacterInSlot(Zorbel::Gameplay::CharacterSlot::SLOT_THREE, three);
        loadout = &data;
        return data;
    }

    // The player with the human form and the given aliens, each with 100 health; active.
    Zorbel::Gameplay::Prismex& MakePlayer(std::vector<AlienFormType> aliens = {}, float cost = 0.0f) {
        player = &world.CreateObject("Player", nullptr, false);
        player->SetTag("MainCamera");
        device = &player->AddComponent<Zorbel::Gameplay::Prismex>();
        device->m_transformationCost = cost;
        AddForm(AlienFormType::JARN);
        for (AlienFormType type : aliens) AddForm(type);
        // Activated last, so the device wakes with its cost set and all its forms beneath it.
        player->SetActive(true);
        return *device;
    }

    // Needs the player to exist. Adding a type twice would leave two objects under the player,
    // with only the later one in the map.
    engine::SceneObject& AddForm(AlienFormType type) {
        auto& form = world.CreateObject("form " + std::to_string(static_cast<int>(type)),
                                        &player->GetTransform(), false);
        form.AddComponent<Zorbel::Gameplay::AlienFormInfo>().m_type = type;
        form.AddComponent<Zorbel::Gameplay::CharacterStats>().SetStat(
            "HEALTH", std::make_shared<Zorbel::Gameplay::Stat>(100.0f, 0.0f, 100.0f));
        // Added after the stat, so the stat is there when Health looks for it.
        form.AddComponent<Zorbel::Gameplay::Health>();
        forms[type] = &form;
        return form;
    }

    // Throws if the form was never added, and must not be used once the form's health stat has
    // been set to null. The reference is to the live stat, so changing it reaches the widgets.
    Zorbel::Gameplay::Stat& HealthOf(AlienFormType type) {
        return *forms.at(type)->GetComponent<Zorbel::Gameplay::Health>()->Stat();
    }

    // Sprites have no texture and are told apart by address. Each is held by its own pointer, so
    // addresses stay valid as the list grows.
    engine::Sprite* NewSprite() {
        sprites.push_back(engine::Sprite::Create(nullptr, engine::Rect{0, 0, 1, 1}));
        return sprites.back().get();
    }

    engine::testing::TestWorld world;
    engine::testing::UiDriver ui{world};
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* player = nullptr;
    Zorbel::Gameplay::Prismex* device = nullptr;
    Zorbel::Gameplay::CharacterData* loadout = nullptr;
    std::map<AlienFormType, engine::SceneObject*> forms;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

}  // namespace hud_test
