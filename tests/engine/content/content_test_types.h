/*
 * Supplies reflected asset and component types, a shared call log and the fixture path for the
 * content tests. Each type lists its fields in Reflect, and RegisterContentTestTypes enters the
 * types in the global registry under the "Tests." names. Door writes its lifecycle calls to the
 * log returned by Calls(), which outlives a single test, so a test that compares the log has to
 * clear it first.
 */
#pragma once
// Types that the content tests' scene, template and asset files name.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"

namespace content_test {

// Every lifecycle call of the probes, as "label.Call"; OnDestroy also notes the reason.
inline std::vector<std::string>& Calls() {
    // A static inside an inline function is one object for the whole program, so test sources that
    // include this header share the same log.
    static std::vector<std::string> calls;
    return calls;
}

class RewardAsset : public engine::DataAsset {
  public:
    int m_amount = 0;
    static void Reflect(engine::TypeBuilder<RewardAsset>& t) { t.Field("m_amount", &RewardAsset::m_amount); }
};

// Lists just the field it adds; its link to RewardAsset's m_amount comes from the base type named
// at registration.
class TokenReward : public RewardAsset {
  public:
    int m_tokens = 0;
    static void Reflect(engine::TypeBuilder<TokenReward>& t) { t.Field("m_tokens", &TokenReward::m_tokens); }
};

class Level : public engine::DataAsset {
  public:
    std::string m_title;
    engine::AssetRef<Level> m_next;
    engine::AssetRef<RewardAsset> m_reward;
    // Not listed in Reflect, so it stays a plain counter of OnLoaded calls and not part of the
    // described data.
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
    static void Reflect(engine::TypeBuilder<Level>& t) {
        t.Field("m_title", &Level::m_title)
            .Field("m_next", &Level::m_next)
            .Field("m_reward", &Level::m_reward);
    }
};

enum class DoorMode { CLOSED = 0, OPEN = 1, LOCKED = 2 };

// Gathers many field kinds in one component: number, text, enum, list, references to an object, a
// component, an asset and a template, and an event. Tests can then check loading and copying of
// each kind on one type.
class Door : public engine::Component {
  public:
    float m_speed = 1.0f;
    std::string m_label;
    DoorMode m_mode = DoorMode::CLOSED;
    std::vector<int> m_steps;
    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<Door> m_partner;
    engine::AssetRef<Level> m_level;
    engine::TemplateRef<> m_spawn;
    engine::SceneEvent<> m_onOpen;

    // Listed through Method as well, so an event's persistent call can find it by the name
    // "SetLabel".
    void SetLabel(std::string label) { m_label = std::move(label); }
    void Awake() override { Calls().push_back(m_label + ".Awake"); }
    void OnEnable() override { Calls().push_back(m_label + ".OnEnable"); }
    void Start() override { Calls().push_back(m_label + ".Start"); }
    void OnDestroy() override {
        // Indexed by the numeric destroy reason, so the order must follow that enum: value 1 logs
        // "SceneUnload". A new reason needs an entry here too.
        const char* reasons[] = {"Destroy", "SceneUnload", "Quit"};
        Calls().push_back(m_label + ".OnDestroy(" + reasons[static_cast<int>(GetDestroyReason())] + ")");
    }

    static void Reflect(engine::TypeBuilder<Door>& t) {
        t.Field("m_speed", &Door::m_speed)
            .Field("m_label", &Door::m_label)
            .Field("m_mode", &Door::m_mode)
            .Field("m_steps", &Door::m_steps)
            .Field("m_target", &Door::m_target)
            .Field("m_partner", &Door::m_partner)
            .Field("m_level", &Door::m_level)
            .Field("m_spawn", &Door::m_spawn)
            .Field("m_onOpen", &Door::m_onOpen)
            .Method("SetLabel", &Door::SetLabel);
    }
};

// A component with no fields, added at run time in the copy tests.
class Marker : public engine::Component {};

// Fixtures call this in SetUp, so it runs repeatedly against the same global registry. Engine
// types go in first and RewardAsset before TokenReward, so each base is entered before the type
// that names it.
inline void RegisterContentTestTypes() {
    auto& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    registry.Register<RewardAsset, engine::DataAsset>("Tests.Reward");
    registry.Register<TokenReward, RewardAsset>("Tests.TokenReward");
    registry.Register<Level, engine::DataAsset>("Tests.Level");
    registry.Register<Door, engine::Component>("Tests.Door");
    registry.Register<Marker, engine::Component>("Tests.Marker");
}

// Climbs from this header's path: tests/engine/content, then tests/engine, then tests, and from
// there to tests/fixtures/content. Moving the header to another depth changes the result.
inline std::filesystem::path FixtureFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" / "content";
}

}  // namespace content_test
