#pragma once
// Drop-in lifetime rules: switch an object on or off after a delay, destroy it after a delay, when
// its scene unloads or when something of the right layer enters its trigger, leave a copy of
// another object behind when destroyed, keep it across scene loads, and switch tagged objects.
//
// Delays run on scaled time, so they stop while the game is paused with a time scale of 0.
// Find-by-tag sees active objects only: `ActivateByTag` reaches the children of active tagged
// objects, not inactive tagged objects themselves.

#include <string>

#include "engine/content/scene_manager.h"
#include "engine/content/template.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class ActivateAfterTime : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ActivateAfterTime>& t) {
        t.Field("objectToActivate", &ActivateAfterTime::objectToActivate)
            .Field("sec", &ActivateAfterTime::sec);
    }

    engine::Ref<engine::SceneObject> objectToActivate;
    float sec = 1.0f;

  protected:
    void Start() override;

  private:
    engine::Routine SetAfterDelay();
};

class DeActivateAfterTime : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DeActivateAfterTime>& t) {
        t.Field("objectToActivate", &DeActivateAfterTime::objectToActivate)
            .Field("sec", &DeActivateAfterTime::sec);
    }

    engine::Ref<engine::SceneObject> objectToActivate;
    float sec = 1.0f;

  protected:
    void Start() override;

  private:
    engine::Routine SetAfterDelay();
};

class DeactivateMe : public engine::Component {
  protected:
    void Awake() override;
};

class DestroyBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DestroyBehavior>& t) {
        t.Field("lifeTime", &DestroyBehavior::lifeTime).Method("DestroyThis", &DestroyBehavior::DestroyThis);
    }

    float lifeTime = 0.0f;

    void DestroyThis();

  protected:
    void Start() override;
};

// Destroys its object when the scene that was active at its creation unloads, also when the object
// itself was kept across loads. It stops listening when destroyed.
class DestroyOnLevelLoadBehavior : public engine::Component {
  public:
    engine::Scene currentScene;

    void DestroyThis(engine::Scene scene);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

// Whether `layer` is one of the layers set in `mask` (bit n for layer n).
bool LayerInMask(int mask, int layer);

class DestroyWhenTriggeredBehavior : public engine::Component, public engine::ContactListener {
  public:
    static void Reflect(engine::TypeBuilder<DestroyWhenTriggeredBehavior>& t) {
        t.Field("layerMask", &DestroyWhenTriggeredBehavior::layerMask);
    }

    int layerMask = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

class DisableWhenTriggeredBehavior : public engine::Component, public engine::ContactListener {
  public:
    static void Reflect(engine::TypeBuilder<DisableWhenTriggeredBehavior>& t) {
        t.Field("layerMask", &DisableWhenTriggeredBehavior::layerMask);
    }

    int layerMask = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

// Leaves a root copy of the template `objectToInstantiate` at its own world pose when destroyed, but not when
// the app quits nor when its scene unloads (the copy would land in the next scene).
class InstantiateOnDestroyBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<InstantiateOnDestroyBehavior>& t) {
        t.Field("objectToInstantiate", &InstantiateOnDestroyBehavior::objectToInstantiate)
            .Field("isQuitting", &InstantiateOnDestroyBehavior::isQuitting);
    }

    engine::TemplateRef<> objectToInstantiate;
    bool isQuitting = false;

  protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

class PersistAcrossScenesBehavior : public engine::Component {
  protected:
    void Start() override;
};

namespace Zorbel::Tutorial {

class ActivateByTag : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ActivateByTag>& t) {
        t.Field("m_TagName", &ActivateByTag::m_TagName);
    }

    std::string m_TagName;

  protected:
    void Start() override;
};

class DeactivateByTag : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DeactivateByTag>& t) {
        t.Field("m_TagName", &DeactivateByTag::m_TagName);
    }

    std::string m_TagName;

  protected:
    void Start() override;
};

}  // namespace Zorbel::Tutorial

// Destroys the object tagged "FadeCanvas" when started; warns when there is none.
class DisableFadeCanvas : public engine::Component {
  protected:
    void Start() override;
};
