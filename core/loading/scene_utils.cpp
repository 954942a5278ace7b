/*
 * Resolves a scene to something the scene manager can load, trying the build list first and then
 * the asset bundles in the order of AssetBundleNames.
 */
#include "core/loading/scene_utils.h"

#include "core/bundles/bundle_manager.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"

namespace Zorbel::Scenes {

bool SceneUtils::IsSceneInBuild(std::string_view sceneName) {
    std::string path;
    return GetScenePathFromName(sceneName, path);
}

bool SceneUtils::GetScenePath(std::string_view scene, std::string& scenePath) {
    if (IsSceneInBuild(scene)) {
        // For a build scene the result is the name as given; the path found by the lookup is
        // dropped.
        scenePath = std::string(scene);
        return true;
    }
    scenePath.clear();
    AssetBundles::BundleManager* manager = AssetBundles::BundleManager::Instance();
    if (!manager) return false;
    for (std::string_view bundle : AssetBundles::BundleManager::AssetBundleNames)
        if (manager->GetScenePathInAssetBundle(bundle, scene, scenePath)) return true;
    // Clears whatever the last bundle lookup may have left, so a false result comes with an empty
    // path.
    scenePath.clear();
    return false;
}

bool SceneUtils::GetScenePathFromName(std::string_view sceneName, std::string& path) {
    const engine::SceneManager& scenes = engine::SceneManager::Current();
    for (int i = 0; i < scenes.SceneCountInBuildSettings(); ++i) {
        std::string candidate = scenes.ScenePathByBuildIndex(i);
        // The first match wins, so of two scenes with one name the lower build index is taken.
        if (engine::SceneNameFromPath(candidate) == sceneName) {
            path = std::move(candidate);
            return true;
        }
    }
    path.clear();
    return false;
}

}  // namespace Zorbel::Scenes
