#pragma once
// A fixture for the game's menu widgets: a fresh world with every type of the game registered, the
// game's statics reset around each test, a screen-space canvas made on first use, builders for elements
// placed by their centre in pixels, and a UiDriver to click them the way a finger would.

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/save/save_data.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/register_game_ui_types.h"

namespace ui_screen_test {

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
    }
    ~ScreenTest() override { Globals::ResetForTests(); }

    static Zorbel::Save::SaveData& Save() { return Globals::SaveData(); }
    engine::Content& Files() { return engine::Content::Get(world); }

    // The screen-space canvas of the active scene, made on first use.
    engine::SceneObject& Canvas() {
        if (!canvas.Get()) {
            engine::SceneObject& object = world.CreateObject("Canvas", nullptr, false);
            object.AddComponent<engine::Canvas>();
            object.SetActive(true);
            canvas.Reset(&object);
        }
        return *canvas.Get();
    }

    // An element under `parent` (the canvas when null), its centre `centre` pixels from the
    // parent's bottom left. Made inactive when `active` is false, so components added to it wake
    // together when it is activated.
    engine::SceneObject& MakeElement(const std::string& name, engine::Vector2 centre,
                                     engine::SceneObject* parent = nullptr, bool active = true,
                                     engine::Vector2 size = {200, 100}) {
        engine::SceneObject& object =
            world.CreateObject(name, &(parent ? *parent : Canvas()).GetTransform(), active);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return object;
    }

    // A clickable element: an image to catch the pointer and a button.
    engine::Button& MakeButton(const std::string& name, engine::Vector2 centre,
                               engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject& object = MakeElement(name, centre, parent, active);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    engine::Text& MakeText(const std::string& name, engine::Vector2 centre, const std::string& text,
                           engine::SceneObject* parent = nullptr) {
        auto& component = MakeElement(name, centre, parent).AddComponent<engine::Text>();
        component.SetText(text);
        component.raycastTarget = false;  // labels never take a click meant for what lies under them
        return component;
    }

    engine::testing::TestWorld world;
    engine::testing::UiDriver ui{world};
    engine::Ref<engine::SceneObject> canvas;
};

}  // namespace ui_screen_test
