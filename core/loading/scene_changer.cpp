#include "core/loading/scene_changer.h"

#include "core/globals.h"
#include "core/loading/scene_utils.h"
#include "core/save/save_data.h"
#include "core/utils/wait_for_game_event.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

using Zorbel::Loading::InstantiateOrGetLoadingScreen;
using Zorbel::Loading::LoadingScreen;

namespace {

LoadingScreen* ScreenOf(const engine::Ref<InstantiateOrGetLoadingScreen>& holder) {
    InstantiateOrGetLoadingScreen* live = holder.Get();
    return live ? live->GetLoadingScreen() : nullptr;
}

// Shows the screen; when it was not showing yet, waits until its entry animation has covered the
// screen. A screen that already shows does not play its entry again, so it is not waited for.
engine::Routine ShowAndWaitForCover(engine::Ref<LoadingScreen> screen) {
    LoadingScreen* live = screen.Get();
    if (!live) co_return;
    const bool wasShowing = live->IsShowing();
    live->ShowLoadingScreen();
    if (wasShowing) co_return;
    Zorbel::Utils::WaitForGameEvent covered(Zorbel::Events::GameEvents::LOADING_ANIMATION_IN_EXIT);
    co_await covered;
}

// Lets unreferenced assets go, then collects garbage.
engine::Routine ReleaseAssets(engine::World& world) {
    engine::Content& content = engine::Content::Get(world);
    engine::ReleaseOperation release = content.ReleaseUnreferencedAssets();
    co_await release;
    content.CollectGarbage();
}

}  // namespace

void SceneChanger::Awake() {
    m_instantiateOrGetLoadingScreen =
        engine::Ref<InstantiateOrGetLoadingScreen>(GetComponent<InstantiateOrGetLoadingScreen>());
}

void SceneChanger::loadLevel(std::string sceneToLoad) {
    if (IsChanging()) {
        engine::LogWarning("SceneChanger on '{}' is already changing the scene; '{}' is ignored",
                           GetSceneObject().Name(), sceneToLoad);
        return;
    }
    m_change = StartRoutine(LoadLevelRoutine(std::move(sceneToLoad)), "LoadLevel");
}

engine::Routine SceneChanger::LoadLevelRoutine(std::string sceneToLoad) {
    engine::Ref<LoadingScreen> screen(ScreenOf(m_instantiateOrGetLoadingScreen));
    // The screen is shown only when it was hidden, so the wait is skipped when it already shows.
    if (LoadingScreen* live = screen.Get(); live && !live->IsShowing()) co_await ShowAndWaitForCover(screen);

    if (m_shouldUpdateSave) {
        if (auto* backEnd = GetComponent<Zorbel::Save::ISaveInterface>())
            backEnd->Save(Globals::SaveData());
        else
            engine::LogWarning(
                "SceneChanger on '{}' should update the save but its object has no save back-end; "
                "the scene changes without saving",
                GetSceneObject().Name());
    }

    co_await ReleaseAssets(GetWorld());

    std::string scenePath;
    if (!Zorbel::Scenes::SceneUtils::GetScenePath(sceneToLoad, scenePath)) {
        engine::LogError("Failed to get path for {}! Maybe the required asset bundle isn't loaded?",
                         sceneToLoad);
        // Nothing will load, so the screen goes again rather than covering the game for ever.
        if (LoadingScreen* live = screen.Get()) live->HideLoadingScreen();
        co_return;
    }
    engine::SceneOperation load = engine::SceneManager::Get(GetWorld()).LoadSceneAsync(scenePath);
    co_await load;
}

void LoadSceneAfterDelay::Awake() {
    m_instantiateOrGetLoadingScreen =
        engine::Ref<InstantiateOrGetLoadingScreen>(GetComponent<InstantiateOrGetLoadingScreen>());
}

void LoadSceneAfterDelay::Start() {
    StartRoutine(LoadSceneRoutine(), "LoadSceneAfterDelay");
}

engine::Routine LoadSceneAfterDelay::LoadSceneRoutine() {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(Delay));
    co_await ShowAndWaitForCover(engine::Ref<LoadingScreen>(ScreenOf(m_instantiateOrGetLoadingScreen)));
    co_await ReleaseAssets(GetWorld());
    engine::SceneOperation load = engine::SceneManager::Get(GetWorld()).LoadSceneAsync(LoadingSceneName);
    co_await load;
}
