#pragma once
// `World`: everything that lives while the app runs (scene objects, the clock, the routine
// scheduler, and the platform services), and the frame.
//
// `Step(dt)` runs one frame in this fixed order:
//   1  scene loads requested during the previous frame        (service phase SceneLoads)
//   2  the clock advances
//   3  queued platform messages and callbacks                 (service phase Messages)
//   4  fixed steps: FixedUpdate, then each service's FixedStep (physics, contacts); none when paused
//   5  input and pointer events                               (service phase Input)
//   6  Start of every enabled component that has not started (repeated while new ones appear)
//   7  Update
//   8  routine resumption
//   9  delayed and repeating calls                            (service phase Invokes)
//  10  animation, then tweens                                 (service phases Animation, Tweens)
//  11  LateUpdate
//  12  deferred destruction: OnDisable, OnDestroy, then the memory goes
//  13  rendering into textures                                (service phase Render)
//  14  end-of-frame waits resume; then destruction requested by them
//
// Fixed steps: a component gets FixedUpdate only once it has started. So that an object loaded or
// enabled in a frame still gets the frame's first fixed step, the Starts that are due run at the
// beginning of phase 4 when at least one fixed step is due, before any FixedUpdate; the others run
// in phase 6. The fixed step is at least kMinFixedDeltaTime, and one frame runs at most
// floor(deltaTime / fixedDeltaTime) + 1 fixed steps (deltaTime is clamped and scaled); a frame that
// would need more, because the step was shortened meanwhile, drops the rest of its accumulated time
// with an error line.
//
// Costs: each of Update, FixedUpdate and LateUpdate walks a dense list of only the components
// whose type has that method, in creation order, holding null where a component may not run now
// (kept in step by Start, SetEnabled, activation and destruction); `ActiveInHierarchy` is a stored
// flag. A warm
// frame with nothing new to start, destroy or deliver allocates nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/world_context.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

class World : public WorldContext {
  public:
    // The smallest fixed step a world takes; a smaller setting is raised to it.
    static constexpr double kMinFixedDeltaTime = 0.0001;

    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one current world; a new world becomes current, and the previous one is restored when
    // it goes (whatever order worlds go in).
    static World* Current() { return static_cast<World*>(WorldContext::Current()); }

    RoutineScheduler& Routines() { return routines_; }

    // Creates an object as a root of the active scene (or under `parent`). Create it inactive to
    // add several components before their Awake runs in order on `SetActive(true)`.
    SceneObject& CreateObject(std::string name = "New Object", Transform* parent = nullptr,
                              bool active = true);

    // Destruction is deferred to the destruction phase (or `delay` scaled seconds later).
    void Destroy(Object* object, float delay = 0.0f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(SceneObject* object);
    // The reason of the destruction under way.
    DestroyReason CurrentDestroyReason() const { return destroyReason_; }

    // Objects in creation order.
    std::vector<SceneObject*> Objects() const;
    std::size_t ObjectCount() const;
    // The first active object with the tag, in creation order.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // An active object by name, or by a path "root/child/grandchild".
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Scenes are identified by an id; the persistent scene holds objects kept across loads.
    static constexpr int kPersistentScene = -1;
    int ActiveSceneId() const { return activeScene_; }
    void SetActiveSceneId(int id) { activeScene_ = id; }
    void SetObjectScene(SceneObject& root, int sceneId);
    // Destroys every root of a scene (and its subtree) at once with the given reason.
    void DestroySceneObjects(int sceneId, DestroyReason reason);

    // One frame of `dt` real seconds.
    void Step(float dt);

    // Application notifications to every active component.
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    bool HasFocus() const { return hasFocus_; }
    bool IsPaused() const { return paused_; }
    // Sends OnApplicationQuit to every active component, then destroys everything with the quit
    // reason. `RequestQuit` does the same at the end of the current frame.
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitting() const { return quitting_; }
    bool HasQuit() const { return quit_; }

    // Counts the changes that move, re-parent, re-layer, activate, deactivate, enable or disable
    // anything, so that a reader (the physics sync) whose count is unchanged knows all of them
    // are as it last saw them. Designer fields set directly are not counted.
    std::uint64_t SceneChangeCount() const { return sceneChanges_; }
    void NoteSceneChange() { ++sceneChanges_; }

    // The service of type T, added when missing (constructed with the world when it takes one).
    template <class T>
    T& GetOrAddService();

    // Internal: component bookkeeping.
    void RegisterComponent(Component& c);
    void QueueStart(Component& c);
    // Internal: takes a component out of a phase list once it is known to lack that method.
    void DropFromPhase(Component& c, int phase);
    // Internal: the component's started, enabled, active or destroying state changed.
    void RefreshRunnable(Component& c);

  private:
    friend class SceneObject;

    struct PendingDestroy {
        Ref<Object> target;
        double at = 0.0;  // scaled time at which it is due
    };

    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void DestroyNow(Object* object, DestroyReason reason);
    void DestroyAllRoots(DestroyReason reason);
    void ForgetComponent(Component& c);
    void DestroyObjectTree(SceneObject& root, DestroyReason reason);
    void DestroyComponent(Component& c, DestroyReason reason);
    void ReleaseObject(SceneObject* object);
    void CompactLists();
    static bool Runnable(const Component& c);
    template <class F>
    void ForEachActiveComponent(F&& f);
    template <class F>
    void RunPhase(int phase, F&& call);

    RoutineScheduler routines_{clock_};
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null holes until compacted
    std::vector<Component*> components_;                 // registration order; null holes
    // Per phase (Update, FixedUpdate, LateUpdate): the components whose type has the method, in
    // registration order; null holes until compacted.
    std::vector<Component*> phaseLists_[3];
    // Beside each phase list: the same component where it is started, enabled, active in the
    // hierarchy and not being destroyed, null otherwise.
    std::vector<Component*> phaseRunnable_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;  // kept to reuse its storage
    std::vector<PendingDestroy> pendingDestroys_;
    int activeScene_ = 0;
    DestroyReason destroyReason_ = DestroyReason::Destroy;
    double fixedAccumulator_ = 0.0;
    std::uint64_t sceneChanges_ = 0;
    bool hasFocus_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool quit_ = false;
    bool holes_ = false;
};

// Convenience calls on the current world.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(SceneObject* object);

// ---- templates -------------------------------------------------------------------------------

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!o || o->IsDestroying()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o || o->IsDestroying()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T& World::GetOrAddService() {
    if (T* existing = GetService<T>()) return *existing;
    if constexpr (std::is_constructible_v<T, World&>)
        return AddService<T>(*this);
    else
        return WorldContext::GetOrAddService<T>();
}

}  // namespace engine
