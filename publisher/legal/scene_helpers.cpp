/*
 * Three independent components that share no state, each acting on its own object or world.
 */
#include "publisher/legal/scene_helpers.h"

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/math/vector.h"
#include "engine/scene/transform.h"

void LoaderRing::Update() {
    // At the default speed a 0.1 s frame turns the ring by -27 degrees.
    GetTransform().Rotate(engine::Vector3(0.0f, 0.0f, _rotateSpeed * engine::Time::unscaledDeltaTime()));
}

void NextScene::ToNextScene() {
    engine::SceneManager::Get(GetWorld()).LoadScene(SceneName);
}

void IsStaging::toggleStaging(bool toggle) {
    staging = !staging;
}
