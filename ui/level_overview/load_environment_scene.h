#pragma once
// `LoadEnvironmentScene`: the level overview's backdrop. When it starts it loads, behind the
// loading screen, the environment scene of the current level's chapter (`m_sceneNames`, index i
// for the i-th chapter) additively, makes it the active scene and hides the loading screen again.
// A chapter without a name loads nothing and leaves the loading screen alone; a scene that cannot
// be found in the build or a held level bundle is logged and the screen hidden.

#include <map>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/loading/loading_screen.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::UI::LevelOverview {

class LoadEnvironmentScene : public engine::Component {
  public:
    using RequiredComponents =
        engine::Requires<Levels::InstantiateOrGetLevelData, Loading::InstantiateOrGetLoadingScreen>;

    std::vector<std::string> m_sceneNames;

    static void Reflect(engine::TypeBuilder<LoadEnvironmentScene>& t) {
        t.Field("m_sceneNames", &LoadEnvironmentScene::m_sceneNames);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine LoadScene();
    Loading::LoadingScreen* Screen() const;

    engine::Ref<Levels::InstantiateOrGetLevelData> m_instantiateOrGetLevelData;
    engine::Ref<Loading::InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
    std::map<Levels::Chapter, std::string> m_chapterToSceneName;
};

}  // namespace Zorbel::UI::LevelOverview
