/*
 * Brings a level up behind the loading screen as one coroutine started from Start(). Wave setup
 * comes first but the first wave comes last, so the manager has to survive several scene loads in
 * between. Problems along the way are logged and the routine carries on with what it has, which is
 * why later steps test their pointers again.
 */
#include "gameplay/level/level_setup.h"

#include "core/loading/scene_utils.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "gameplay/waves/wave_collections.h"

namespace Zorbel::Levels {

void LevelSetup::Awake() {
    m_levelDataContainer.Reset(GetComponent<InstantiateOrGetLevelData>());
    m_instantiateOrGetLoadingScreen.Reset(GetComponent<Loading::InstantiateOrGetLoadingScreen>());
}

void LevelSetup::Start() {
    StartRoutine(SetupLevel(), "SetupLevel");
}

// The name is taken by value because the coroutine suspends during the load and still needs it
// afterwards.
engine::Routine LevelSetup::LoadLevelScene(std::string sceneName, bool makeActive) {
    std::string scenePath;
    if (!Scenes::SceneUtils::GetScenePath(sceneName, scenePath)) {
        engine::LogError("Failed to get path for {}! Maybe the required asset bundle isn't loaded?",
                         sceneName);
        // Ends this one load only; SetupLevel() goes on with the next scene.
        co_return;
    }
    engine::SceneManager& scenes = engine::SceneManager::Get(GetWorld());
    engine::SceneOperation load = scenes.LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
    co_await load;
    if (!makeActive) co_return;
    // The scene is looked up after the load has completed, since only a loaded scene can be made
    // active.
    engine::Scene scene = scenes.GetSceneByName(sceneName);
    if (scene.IsValid()) scenes.SetActiveScene(scene);
}

engine::Routine LevelSetup::SetupLevel() {
    engine::SceneObject* waveManagerObject = nullptr;
    // Without a template the scenes still load, but no manager is initialised and no wave starts.
    if (m_waveManagerTemplate)
        waveManagerObject = engine::Instantiate(
            *m_waveManagerTemplate.Get(),
            engine::Placement{GetTransform().LocalPosition(), engine::Identity(), nullptr});
    else
        engine::LogError("LevelSetup on '{}' has no wave-manager template", GetSceneObject().Name());

    InstantiateOrGetLevelData* finder = m_levelDataContainer.Get();
    LevelDataContainer* container = finder ? finder->LevelData() : nullptr;
    LevelData* level = container ? container->Data() : nullptr;
    if (!level) engine::LogError("LevelSetup on '{}' has no level to set up", GetSceneObject().Name());

    // The wave manager is held by handle: the scene loads below may outlive it.
    engine::Ref<engine::Component> waveManager;
    Waves::IWaveManager* manager = nullptr;
    if (level) {
        // The cast gives null both for an empty reference and for a collection of another type;
        // the log message tells the two apart.
        auto* collection = dynamic_cast<Waves::WaveCollection*>(level->WaveCollection());
        if (!collection)
            engine::LogError("Level '{}' has no wave collection (its m_waveCollection is {}); no waves start",
                             level->Name(), level->WaveCollection() ? "of another type" : "empty");
        else if (waveManagerObject)
            manager = collection->Initialize(*waveManagerObject);
        // Casts across from the wave interface to the component side, because the handle tracks
        // components. If the manager is not a component the handle stays empty and the first wave
        // is not started.
        waveManager.Reset(dynamic_cast<engine::Component*>(manager));
    }

    if (level) {
        // Each load is awaited before the next begins, so the main scene is active before the
        // additive ones arrive.
        co_await LoadLevelScene(level->MainScene(), true);
        for (const std::string& sceneName : level->AdditiveScenes())
            co_await LoadLevelScene(sceneName, false);
    }

    // Done while the loading screen is still up, so that any stall stays hidden behind it.
    engine::Shader::WarmupAllShaders();

    Loading::InstantiateOrGetLoadingScreen* screenFinder = m_instantiateOrGetLoadingScreen.Get();
    if (Loading::LoadingScreen* screen = screenFinder ? screenFinder->GetLoadingScreen() : nullptr)
        screen->HideLoadingScreen();

    // The raw pointer alone does not show whether the manager still exists after the loads, so the
    // handle is tested too.
    if (manager && waveManager) co_await manager->StartFirstWave();
    // Set after the first wave's routine has ended, not when the scenes are ready.
    m_finished = true;
}

}  // namespace Zorbel::Levels
