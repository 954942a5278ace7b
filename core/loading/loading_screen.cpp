/*
 * Finds the tagged loading screen or makes one that outlives scene changes, then lets small
 * start-up components show or hide it. The holder resolves the screen in Awake and the others ask
 * it for the screen in Start, so the reference is set before it is used. Showing and hiding both
 * go through SetShowing, which keeps the stored state and the animator's flag in step.
 */
#include "core/loading/loading_screen.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Loading {

void LoadingScreen::ShowLoadingScreen() {
    SetShowing(true);
}

void LoadingScreen::HideLoadingScreen() {
    SetShowing(false);
}

void LoadingScreen::SetShowing(bool value) {
    m_isShowing = value;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(IS_LOADING_PARAMETER, value);
}

void LoadingScreen::Start() {
    // A show or hide made before this point survives, because SetShowing wrote the same flag that
    // is read here. Without an animator the stored state stays as it is.
    if (engine::Animator* animator = m_animator.Get()) m_isShowing = animator->GetBool(IS_LOADING_PARAMETER);
}

void InstantiateOrGetLoadingScreen::Awake() {
    engine::World& world = GetWorld();
    engine::SceneObject* screen = world.FindWithTag(LOADING_SCREEN_TAG);
    if (!screen) {
        if (!m_loadingScreenTemplate) {
            engine::LogError("{} on '{}' has no loading-screen template", "InstantiateOrGetLoadingScreen",
                             GetSceneObject().Name());
            return;
        }
        screen = engine::Instantiate(m_loadingScreenTemplate, engine::Vector3(0.0f, 0.0f, 0.0f),
                                     engine::Identity());
        if (!screen) return;
        // The mark goes on the root object so the whole hierarchy persists; a later scene's Awake
        // then finds this screen by tag and makes no second one.
        world.DontDestroyOnLoad(&screen->GetTransform().Root().GetSceneObject());
    }
    m_loadingScreen = engine::Ref<LoadingScreen>(screen->GetComponent<LoadingScreen>());
    if (!m_loadingScreen)
        engine::LogError("The loading-screen object '{}' has no LoadingScreen component", screen->Name());
}

void ShowLoadingScreenOnStart::Awake() {
    m_instantiateOrGetLoadingScreen =
        engine::Ref<InstantiateOrGetLoadingScreen>(GetComponent<InstantiateOrGetLoadingScreen>());
}

void ShowLoadingScreenOnStart::Start() {
    InstantiateOrGetLoadingScreen* holder = m_instantiateOrGetLoadingScreen.Get();
    if (LoadingScreen* screen = holder ? holder->GetLoadingScreen() : nullptr) screen->ShowLoadingScreen();
}

void HideLoadingScreenOnStart::Awake() {
    m_instantiateOrGetLoadingScreen =
        engine::Ref<InstantiateOrGetLoadingScreen>(GetComponent<InstantiateOrGetLoadingScreen>());
}

void HideLoadingScreenOnStart::Start() {
    InstantiateOrGetLoadingScreen* holder = m_instantiateOrGetLoadingScreen.Get();
    if (LoadingScreen* screen = holder ? holder->GetLoadingScreen() : nullptr) screen->HideLoadingScreen();
}

}  // namespace Zorbel::Loading
