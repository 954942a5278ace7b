#pragma once
// `LevelSetup`: the level scene's start routine. In order, one step after the other:
//   1. instantiates the wave-manager template (tag "WaveManager", with both enemy trackers);
//   2. lets the level's wave collection add and set up its wave manager on it;
//   3. loads the level's main scene additively and makes it the active scene;
//   4. loads the level's additive scenes, in list order;
//   5. warms up the shaders; 6. hides the loading screen; 7. runs the first wave in.
// A scene that cannot be resolved is logged and skipped. A level without a usable wave collection is
// logged and plays no waves; the loading screen still goes.

#include <string>

#include "core/loading/loading_screen.h"
#include "engine/content/template.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::Levels {

class LevelSetup : public engine::Component {
  public:
    using RequiredComponents =
        engine::Requires<InstantiateOrGetLevelData, Loading::InstantiateOrGetLoadingScreen>;

    engine::TemplateRef<> m_waveManagerTemplate;

    // Whether the start routine has run to its end.
    bool HasFinished() const { return m_finished; }

    static void Reflect(engine::TypeBuilder<LevelSetup>& t) {
        t.Field("m_waveManagerTemplate", &LevelSetup::m_waveManagerTemplate);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine SetupLevel();
    // Resolves and loads one scene of the level; one that cannot be resolved is logged and skipped.
    engine::Routine LoadLevelScene(std::string sceneName, bool makeActive);

    engine::Ref<InstantiateOrGetLevelData> m_levelDataContainer;
    engine::Ref<Loading::InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
    bool m_finished = false;
};

}  // namespace Zorbel::Levels
