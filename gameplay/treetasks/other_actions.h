#pragma once
// The enemies' other tree actions: firing a missile, counting in a shared integer, loading a scene,
// and `IsColliding`, a sensor that keeps a bool variable telling whether the tree's object touches
// something on a named layer (it always runs, so it sits under a parallel).

#include <string>

#include "engine/bt/bt_task.h"
#include "engine/content/scene_manager.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"

namespace Zorbel::TreeTasks::Actions {

// Copies `missileToSpawn` (plain, not pooled) at the target's position with no rotation.
class FireMissile : public engine::BtAction {
  public:
    engine::BBParam<engine::SceneObject*> targetObject;
    engine::BBParam<engine::Object*> missileToSpawn;  // a template asset, or a scene object to copy

    static void Parameters(engine::TaskParams<FireMissile>& p) {
        p.In("targetObject", &FireMissile::targetObject).In("missileToSpawn", &FireMissile::missileToSpawn);
    }

  protected:
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

  private:
    engine::Ref<engine::SceneObject> m_currentObject;
};

class IncrementSharedInt : public engine::BtAction {
  public:
    engine::BBParam<int> targetVariable;

    static void Parameters(engine::TaskParams<IncrementSharedInt>& p) {
        p.Out("targetVariable", &IncrementSharedInt::targetVariable);
    }

  protected:
    engine::TaskStatus OnUpdate() override {
        targetVariable.SetValue(targetVariable.Value() + 1);
        return engine::TaskStatus::Success;
    }
};

class DecrementSharedInt : public engine::BtAction {
  public:
    engine::BBParam<int> targetVariable;

    static void Parameters(engine::TaskParams<DecrementSharedInt>& p) {
        p.Out("targetVariable", &DecrementSharedInt::targetVariable);
    }

  protected:
    engine::TaskStatus OnUpdate() override {
        targetVariable.SetValue(targetVariable.Value() - 1);
        return engine::TaskStatus::Success;
    }
};

// Starts loading `SceneToLoad` in `LoadSceneMode` each time it starts, and succeeds once the
// scene-loaded notification reports that scene in that mode. Each start waits for its own load.
class LoadScene : public engine::BtAction {
  public:
    engine::BBParam<std::string> SceneToLoad;
    engine::BBParam<engine::LoadSceneMode> LoadSceneMode{engine::LoadSceneMode::Single};

    static void Parameters(engine::TaskParams<LoadScene>& p) {
        p.In("SceneToLoad", &LoadScene::SceneToLoad).In("LoadSceneMode", &LoadScene::LoadSceneMode);
    }

    bool HasSceneLoaded() const { return m_hasSceneLoaded; }

  protected:
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnEnd() override;

  private:
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    bool m_hasSceneLoaded = false;
    bool m_listening = false;
};

class IsColliding : public engine::BtAction {
  public:
    // The layer that will be tested against
    std::string m_layerName;
    engine::BBParam<bool> m_isColliding;

    static void Parameters(engine::TaskParams<IsColliding>& p) {
        p.Field("m_layerName", &IsColliding::m_layerName).Out("m_isColliding", &IsColliding::m_isColliding);
    }

    int LayerMask() const { return m_layerMask; }

  protected:
    void OnAwake() override;
    engine::TaskStatus OnUpdate() override { return engine::TaskStatus::Running; }
    void OnCollisionEnter(engine::SceneObject& other) override { Touch(other, true); }
    void OnCollisionExit(engine::SceneObject& other) override { Touch(other, false); }
    void OnTriggerEnter(engine::SceneObject& other) override { Touch(other, true); }
    void OnTriggerExit(engine::SceneObject& other) override { Touch(other, false); }

  private:
    void Touch(const engine::SceneObject& other, bool touching);

    int m_layerMask = -1;
};

}  // namespace Zorbel::TreeTasks::Actions
