/*
 * Ties each loading, scene-changing and Android component type to a text name in the registry,
 * with engine::Component as its base.
 */
#include "core/loading/register_loading_types.h"

#include "core/loading/android_components.h"
#include "core/loading/loading_screen.h"
#include "core/loading/scene_changer.h"
#include "engine/reflect/type_registry.h"

// AndroidBuildInfo has a Reflect method too but is not a component, so it has no entry here.
void RegisterLoadingTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel;
    registry.Register<Loading::LoadingScreen, Component>("Zorbel.Loading.LoadingScreen");
    registry.Register<Loading::InstantiateOrGetLoadingScreen, Component>(
        "Zorbel.Loading.InstantiateOrGetLoadingScreen");
    registry.Register<Loading::ShowLoadingScreenOnStart, Component>(
        "Zorbel.Loading.ShowLoadingScreenOnStart");
    registry.Register<Loading::HideLoadingScreenOnStart, Component>(
        "Zorbel.Loading.HideLoadingScreenOnStart");
    // These two classes stand outside the Zorbel namespace, so their names carry no prefix.
    registry.Register<SceneChanger, Component>("SceneChanger");
    registry.Register<LoadSceneAfterDelay, Component>("LoadSceneAfterDelay");
    registry.Register<Android::LoadSceneOnEscape, Component>("Zorbel.Android.LoadSceneOnEscape");
    registry.Register<Android::MoveTaskToBackOnEscape, Component>("Zorbel.Android.MoveTaskToBackOnEscape");
    registry.Register<Android::PlaySoundOnClick, Component>("Zorbel.Android.PlaySoundOnClick");
}
