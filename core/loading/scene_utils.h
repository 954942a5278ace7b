#pragma once
// `SceneUtils`: where a scene is, by name: the build's scene list or a held level bundle.

#include <string>
#include <string_view>

namespace Zorbel::Scenes {

class SceneUtils {
  public:
    // Whether a scene of the build list has this file name (exact, case-sensitive).
    static bool IsSceneInBuild(std::string_view sceneName);
    // A build scene gives its bare name; otherwise the level bundles are tried in order and the
    // first that holds the scene gives its full path. False with an empty path when none does.
    static bool GetScenePath(std::string_view scene, std::string& scenePath);
    // The full path of the build scene with this file name; false and empty when there is none.
    static bool GetScenePathFromName(std::string_view sceneName, std::string& path);
};

}  // namespace Zorbel::Scenes
