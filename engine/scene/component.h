#pragma once
// `Component`: a piece of behaviour attached to a scene object. The world calls its lifecycle
// methods in the order of the frame; see engine/scene/world.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// Why a component is being destroyed; readable inside OnDisable and OnDestroy.
enum class DestroyReason { Destroy = 0, SceneUnload = 1, Quit = 2 };

// Lists the components that `AddComponent` adds first when a type needs them:
//   using RequiredComponents = engine::Requires<Rigidbody, Animator>;
template <class... T>
struct Requires {};

class Component : public Object, public RoutineHost {
  public:
    Component() = default;
    // A copy takes the designer state (`enabled`), not the run-time state of the source.
    Component(const Component& other);
    ~Component() override;

    SceneObject& GetSceneObject() const { return *object_; }
    SceneObject* GetSceneObjectPtr() const { return object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Routines hosted here end when the object is deactivated or destroyed, not when this
    // component is disabled.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Starts a stopped routine again; it resumes at once from where it stopped.
    void StartRoutine(const RoutineHandle& handle);
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine of this component started under `name` (as `StartRoutineByName` names
    // them); the others run on.
    void StopRoutinesNamed(std::string_view name);
    void StopAllRoutines();

    // The reason of the destruction under way (Destroy when none is).
    DestroyReason GetDestroyReason() const;

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that does not override one of these three is taken off that phase's list the first
    // time the world reaches the default, so a frame walks only components with work in it.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    void HandleActivate();    // the object became active in the hierarchy
    void HandleDeactivate();  // the object became inactive in the hierarchy
    bool RoutineHostActive() const override;
    bool RoutineHostDestroying() const override;
    const std::string& RoutineHostName() const override;
    RoutineHandle StartHostedRoutine(Routine routine, std::string name) override;
    void RoutineStarted(const std::shared_ptr<RoutineState>& state) override;
    void RunStart();
    void QueueStartIfNeeded();

    // Places in the world's lists; 32 bits keep the component small, and so the frame's walk,
    // which touches every component it calls, reads fewer cache lines.
    static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);

    SceneObject* object_ = nullptr;
    std::vector<std::weak_ptr<RoutineState>> routines_;
    std::uint32_t worldSlot_ = 0;
    std::uint32_t phaseSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};  // Update, FixedUpdate, LateUpdate
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool tearingDown_ = false;
    bool destroyDelivered_ = false;  // OnDestroy has run (or is running)
};

}  // namespace engine

#include "engine/scene/scene_object.h"
