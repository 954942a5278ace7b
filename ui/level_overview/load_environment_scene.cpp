/*
 * Brings in the environment scene that belongs to the current level's chapter. Awake pairs
 * chapters with scene names, and Start launches a routine that goes from level to chapter to name
 * to path, then loads and activates the scene. The pairing has to exist before the routine looks
 * up its chapter. The loading screen is shown only once a name is found, and both ways out after
 * that hide it.
 */
#include "ui/level_overview/load_environment_scene.h"

#include <algorithm>

#include "core/globals.h"
#include "core/loading/scene_utils.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"

namespace Zorbel::UI::LevelOverview {

void LoadEnvironmentScene::Awake() {
    m_instantiateOrGetLevelData.Reset(GetComponent<Levels::InstantiateOrGetLevelData>());
    m_instantiateOrGetLoadingScreen.Reset(GetComponent<Loading::InstantiateOrGetLoadingScreen>());
    m_chapterToSceneName.clear();
    const auto& chapters = Globals::Chapters();
    // The shorter list sets the limit: with five chapters and three names, the last two chapters
    // get no entry.
    const std::size_t count = std::min(chapters.size(), m_sceneNames.size());
    for (std::size_t i = 0; i < count; ++i) m_chapterToSceneName[chapters[i]] = m_sceneNames[i];
}

void LoadEnvironmentScene::Start() {
    StartRoutine(LoadScene(), "LoadScene");
}

// Asks the finder afresh on each call, so the routine holds no screen pointer while it is
// suspended. Null means there is no finder or no screen.
Loading::LoadingScreen* LoadEnvironmentScene::Screen() const {
    Loading::InstantiateOrGetLoadingScreen* finder = m_instantiateOrGetLoadingScreen.Get();
    return finder ? finder->GetLoadingScreen() : nullptr;
}

engine::Routine LoadEnvironmentScene::LoadScene() {
    Levels::InstantiateOrGetLevelData* finder = m_instantiateOrGetLevelData.Get();
    Levels::LevelDataContainer* container = finder ? finder->LevelData() : nullptr;
    const Levels::LevelData* level = container ? container->Data() : nullptr;
    if (!level) {
        engine::LogWarning("LoadEnvironmentScene on '{}' has no current level; no environment is loaded",
                           GetSceneObject().Name());
        co_return;
    }
    auto entry = m_chapterToSceneName.find(level->Chapter());
    if (entry == m_chapterToSceneName.end()) co_return;
    // A copy kept in the routine, so the name used after the wait does not depend on the map
    // entry.
    const std::string sceneName = entry->second;

    if (Loading::LoadingScreen* screen = Screen()) screen->ShowLoadingScreen();
    std::string scenePath;
    if (!Scenes::SceneUtils::GetScenePath(sceneName, scenePath)) {
        engine::LogError("Failed to get path for {0}! Maybe the required asset bundle isn't loaded?",
                         sceneName);
        if (Loading::LoadingScreen* screen = Screen()) screen->HideLoadingScreen();
        co_return;
    }
    engine::SceneManager& scenes = engine::SceneManager::Get(GetWorld());
    engine::SceneOperation load = scenes.LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
    co_await load;
    // The scene can be made active only after the wait has ended, and the screen is hidden last so
    // that it covers the switch.
    scenes.SetActiveScene(scenes.GetSceneByName(sceneName));
    if (Loading::LoadingScreen* screen = Screen()) screen->HideLoadingScreen();
}

}  // namespace Zorbel::UI::LevelOverview
