#pragma once
// `SceneChanger`: every change of scene goes behind the loading screen: show it and wait for its
// entry animation (LOADING_ANIMATION_IN_EXIT), save the record if set to, release unreferenced
// assets, then load the target scene by its path (build list or held level bundle), replacing the
// loaded scenes. `LoadSceneAfterDelay`: the same after a delay in real time, by scene name, without
// saving.
//
// The routine runs on the changer's object, so the single load that unloads that object ends it.
// While its change runs, a changer ignores further loadLevel calls.

#include <string>

#include "core/loading/loading_screen.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class SceneChanger : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Zorbel::Loading::InstantiateOrGetLoadingScreen>;

    // Needs an ISaveInterface back-end (such as SaveToDisk) on the same object.
    bool m_shouldUpdateSave = false;

    // Starts the change and returns at once.
    void loadLevel(std::string sceneToLoad);
    bool IsChanging() const { return m_change.IsRunning(); }

    static void Reflect(engine::TypeBuilder<SceneChanger>& t) {
        t.Field("m_shouldUpdateSave", &SceneChanger::m_shouldUpdateSave)
            .Method("loadLevel", &SceneChanger::loadLevel);
    }

  protected:
    void Awake() override;

  private:
    engine::Routine LoadLevelRoutine(std::string sceneToLoad);

    engine::Ref<Zorbel::Loading::InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
    engine::RoutineHandle m_change;
};

class LoadSceneAfterDelay : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Zorbel::Loading::InstantiateOrGetLoadingScreen>;

    std::string LoadingSceneName;  // the scene that will be loaded
    int Delay = 5;                 // seconds of real time before loading the scene

    static void Reflect(engine::TypeBuilder<LoadSceneAfterDelay>& t) {
        t.Field("LoadingSceneName", &LoadSceneAfterDelay::LoadingSceneName)
            .Field("Delay", &LoadSceneAfterDelay::Delay);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine LoadSceneRoutine();

    engine::Ref<Zorbel::Loading::InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
};
