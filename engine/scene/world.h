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

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

enum class Phase { SceneLoads = 0, Messages, FixedStep, Input, Invokes, Animation, Tweens, Render, Count };

// A platform service that takes part in the frame (physics, animation, input, scenes, ...).
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnPhase(Phase phase) {}
    // Called before a scene object's memory goes, so the service can drop what it holds for it.
    virtual void OnObjectDestroyed(SceneObject& object) {}
};

class World {
public:
    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one current world; a new world becomes current, and the previous one is restored when
    // it goes.
    static World* Current();

    Clock& GetClock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // Creates an object as a root of the active scene (or under `parent`). Create it inactive to
    // add several components before their Awake runs in order on `SetActive(true)`.
    SceneObject& CreateObject(std::string name = "New Object", Transform* parent = nullptr, bool active = true);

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

    // Services, one per type, in the order they were added.
    template <class T, class... A>
    T& AddService(A&&... args);
    template <class T>
    T* GetService() const;
    // The service of type T, added when missing (constructed with the world when it takes one).
    template <class T>
    T& GetOrAddService();

    // Internal: component bookkeeping.
    void RegisterComponent(Component& c);
    void QueueStart(Component& c);

private:
    friend class SceneObject;

    struct PendingDestroy {
        Ref<Object> target;
        double at = 0.0;  // scaled time at which it is due
    };

    void RunServices(Phase phase);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void DestroyNow(Object* object, DestroyReason reason);
    void DestroyObjectTree(SceneObject& root, DestroyReason reason);
    void DestroyComponent(Component& c, DestroyReason reason);
    void ReleaseObject(SceneObject* object);
    void CompactLists();
    template <class F>
    void ForEachActiveComponent(F&& f);

    Clock clock_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null holes until compacted
    std::vector<Component*> components_;                 // registration order; null holes
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
    World* previous_ = nullptr;
    int activeScene_ = 0;
    DestroyReason destroyReason_ = DestroyReason::Destroy;
    double fixedAccumulator_ = 0.0;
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

template <class T, class... A>
T& World::AddService(A&&... args) {
    auto service = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *service;
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return ref;
}

template <class T>
T& World::GetOrAddService() {
    if (T* existing = GetService<T>()) return *existing;
    if constexpr (std::is_constructible_v<T, World&>)
        return AddService<T>(*this);
    else
        return AddService<T>();
}

template <class T>
T* World::GetService() const {
    for (const auto& [type, service] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    return nullptr;
}

}  // namespace engine
