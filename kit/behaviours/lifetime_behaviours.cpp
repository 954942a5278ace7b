/*
 * Small components that switch, destroy, copy or keep scene objects at set moments of their life.
 * Most do their one action from Start or Awake, directly or after a delay; the others wait for a
 * trigger contact, a scene unload or their own destruction. The two trigger components share
 * LayerInMask as their filter.
 */
#include "kit/behaviours/lifetime_behaviours.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/invoke.h"
#include "engine/scene/world.h"

void ActivateAfterTime::Start() {
    StartRoutine(SetAfterDelay());
}

engine::Routine ActivateAfterTime::SetAfterDelay() {
    co_await engine::WaitForSeconds(sec);
    // Tested after the wait rather than before it, since the object may be destroyed during the
    // delay.
    if (objectToActivate) objectToActivate->SetActive(true);
}

void DeActivateAfterTime::Start() {
    StartRoutine(SetAfterDelay());
}

engine::Routine DeActivateAfterTime::SetAfterDelay() {
    co_await engine::WaitForSeconds(sec);
    if (objectToActivate) objectToActivate->SetActive(false);
}

void DeactivateMe::Awake() {
    GetSceneObject().SetActive(false);
}

void DestroyBehavior::Start() {
    // The call goes by name, so the string must stay in step with the method name given in
    // Reflect.
    engine::Invoke(*this, "DestroyThis", lifeTime);
}

void DestroyBehavior::DestroyThis() {
    engine::Destroy(GetSceneObjectPtr());
}

void DestroyOnLevelLoadBehavior::Awake() {
    auto& scenes = engine::SceneManager::Get(GetWorld());
    currentScene = scenes.GetActiveScene();
    scenes.sceneUnloaded.AddListener(this, &DestroyOnLevelLoadBehavior::DestroyThis);
    subscribed_ = true;
}

void DestroyOnLevelLoadBehavior::OnDestroy() {
    if (!subscribed_) return;
    engine::SceneManager::Get(GetWorld())
        .sceneUnloaded.RemoveListener(this, &DestroyOnLevelLoadBehavior::DestroyThis);
    subscribed_ = false;
}

void DestroyOnLevelLoadBehavior::DestroyThis(engine::Scene scene) {
    // The event comes for other scenes too, so only the one recorded in Awake counts.
    if (scene == currentScene) engine::Destroy(GetSceneObjectPtr());
}

bool LayerInMask(int mask, int layer) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are refused first. With mask 5, layer 2 gives 5 >> 2 = 1 and passes; layer 1 gives 2, whose
    // lowest bit is 0, and fails.
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

void DestroyWhenTriggeredBehavior::OnTriggerEnter(engine::Collider& other) {
    if (LayerInMask(layerMask, other.GetSceneObject().Layer())) engine::Destroy(GetSceneObjectPtr());
}

void DisableWhenTriggeredBehavior::OnTriggerEnter(engine::Collider& other) {
    if (LayerInMask(layerMask, other.GetSceneObject().Layer())) GetSceneObject().SetActive(false);
}

void InstantiateOnDestroyBehavior::OnApplicationQuit() {
    isQuitting = true;
}

void InstantiateOnDestroyBehavior::OnDestroy() {
    const engine::DestroyReason reason = GetDestroyReason();
    if (isQuitting || reason != engine::DestroyReason::Destroy) return;
    if (!objectToInstantiate) return;
    const engine::Transform& own = GetTransform();
    engine::Instantiate(objectToInstantiate, own.Position(), own.Rotation());
}

void PersistAcrossScenesBehavior::Start() {
    engine::DontDestroyOnLoad(GetSceneObjectPtr());
}

namespace Zorbel::Tutorial {

namespace {
void ActivateTree(engine::SceneObject& object) {
    object.SetActive(true);
    // The loop runs over a local copy of the list, so children added or moved by an activation do
    // not disturb it.
    const std::vector<engine::Transform*> children = object.GetTransform().Children();
    for (engine::Transform* child : children) ActivateTree(child->GetSceneObject());
}
}  // namespace

void ActivateByTag::Start() {
    for (engine::SceneObject* object : GetWorld().FindGameObjectsWithTag(m_TagName)) ActivateTree(*object);
}

void DeactivateByTag::Start() {
    // Switches the tagged object alone, without the walk through its children that ActivateByTag
    // makes.
    for (engine::SceneObject* object : GetWorld().FindGameObjectsWithTag(m_TagName)) object->SetActive(false);
}

}  // namespace Zorbel::Tutorial

void DisableFadeCanvas::Start() {
    engine::SceneObject* canvas = GetWorld().FindWithTag("FadeCanvas");
    if (!canvas) {
        engine::LogWarning("DisableFadeCanvas on '{}': no object tagged \"FadeCanvas\"",
                           GetSceneObject().Name());
        return;
    }
    engine::Destroy(canvas);
}
