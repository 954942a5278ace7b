/*
 * Implements missile firing, scene loading and the collision sensor. FireMissile finishes in one
 * update, while LoadScene stays Running until its listener sees the requested scene. The sensor's
 * result is driven by contact callbacks, which all go through Touch.
 */
#include "gameplay/treetasks/other_actions.h"

#include "engine/content/instantiate.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace Zorbel::TreeTasks::Actions {

using engine::TaskStatus;

void FireMissile::OnStart() {
    m_currentObject.Reset(GetDefaultObject(targetObject.Value()));
}

TaskStatus FireMissile::OnUpdate() {
    engine::SceneObject* from = m_currentObject.Get();
    engine::Object* missile = missileToSpawn.Value();
    if (!from || !missile) {
        engine::LogWarning("{}: no missile or no object to fire it from", TaskName());
        return TaskStatus::Failure;
    }
    const engine::Vector3 at = from->GetTransform().Position();
    // The parameter is a plain engine::Object, so its real type decides which Instantiate overload
    // makes the copy.
    if (auto* asset = dynamic_cast<engine::Template*>(missile))
        engine::Instantiate(*asset, engine::Placement{at, engine::Identity(), nullptr});
    else if (auto* object = dynamic_cast<engine::SceneObject*>(missile))
        engine::Instantiate(*object, at, engine::Identity());
    return TaskStatus::Success;
}

void LoadScene::OnStart() {
    // A rerun waits for its own load, not the one an earlier run saw.
    m_hasSceneLoaded = false;
    auto& scenes = engine::SceneManager::Get(GetSceneObject().GetWorld());
    // The flag prevents a second subscription if the task starts again before OnEnd has removed
    // the first.
    if (!m_listening) {
        scenes.sceneLoaded.AddListener(this, &LoadScene::OnSceneLoaded);
        m_listening = true;
    }
    // Requested after subscribing, so the notification cannot arrive before the listener is in
    // place.
    scenes.LoadSceneAsync(SceneToLoad.Value(), LoadSceneMode.Value());
}

TaskStatus LoadScene::OnUpdate() {
    return m_hasSceneLoaded ? TaskStatus::Success : TaskStatus::Running;
}

void LoadScene::OnEnd() {
    if (!m_listening) return;
    engine::SceneManager::Get(GetSceneObject().GetWorld())
        .sceneLoaded.RemoveListener(this, &LoadScene::OnSceneLoaded);
    m_listening = false;
}

void LoadScene::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
    // Both name and mode must match, because the notification is shared and can report loads this
    // task did not ask for.
    m_hasSceneLoaded = scene.Name() == SceneToLoad.Value() && mode == LoadSceneMode.Value();
}

void IsColliding::OnAwake() {
    m_isColliding.SetValue(false);
    // Despite its name, the field holds a single layer index and not a bit mask, which is why
    // Touch compares it with == instead of testing bits.
    m_layerMask = engine::Layers::NameToLayer(m_layerName);
}

void IsColliding::Touch(const engine::SceneObject& other, bool touching) {
    if (other.Layer() == m_layerMask) m_isColliding.SetValue(touching);
}

}  // namespace Zorbel::TreeTasks::Actions
