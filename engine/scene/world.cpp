/*
 * Runs a world's frame and owns its objects from creation to release. `Step` makes the world
 * current and runs the phases in order; components reach them through per-phase lists that
 * `RefreshRunnable` keeps in step with their state. Starts and deferred destructions wait in
 * queues that the frame empties in rounds, since callbacks may add more. Destruction leaves null
 * holes instead of shifting the lists, so walks in progress keep their indices, and `CompactLists`
 * later closes the holes and renumbers the stored slots.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

namespace {
// Tolerance in seconds for comparing accumulated times, so that rounding does not push a fixed
// step or a due destruction into the next frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

World::World() = default;

World::~World() {
    // Teardown: every object goes with the quit reason, then the services, then the routines.
    // The roots are held by handle: a root's OnDestroy may destroy a later root at once.
    WorldContext* previous = MakeCurrent();
    // Set before any callback runs, so a `Quit` called from one returns at once instead of
    // starting a second teardown.
    quitting_ = true;
    DestroyAllRoots(DestroyReason::Quit);
    routines_.Clear();
    // Also frees objects that callbacks created during the teardown, which the list of roots taken
    // beforehand does not contain.
    objects_.clear();
    components_.clear();
    for (auto& list : phaseLists_) list.clear();
    for (auto& list : phaseRunnable_) list.clear();
    ClearServices();
    RestoreCurrent(previous);  // the base then hands "current" back to the world before this one
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent, bool active) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    // Moving the unique_ptr into the list does not move the object, so this reference stays valid.
    SceneObject& ref = *obj;
    ref.worldSlot_ = objects_.size();
    ref.sceneId_ = activeScene_;
    ref.activeSelf_ = active;
    ref.activeInHierarchy_ = active;
    // The object enters the list before it is parented, so its slot, taken from the size above,
    // already points at it when `SetParent` runs.
    objects_.push_back(std::move(obj));
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

// Puts the component in all three phase lists; `DropFromPhase` takes it out of those whose method
// it turns out to lack. The list and its runnable twin grow together, so one slot number serves
// both.
void World::RegisterComponent(Component& c) {
    c.worldSlot_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(&c);
    for (int p = 0; p < 3; ++p) {
        c.phaseSlot_[p] = static_cast<std::uint32_t>(phaseLists_[p].size());
        phaseLists_[p].push_back(&c);
        phaseRunnable_[p].push_back(nullptr);  // it has not started
    }
}

bool World::Runnable(const Component& c) {
    return c.started_ && c.enabled_ && c.object_ && c.object_->activeInHierarchy_ && !c.IsDestroying();
}

// Call this after any change to what `Runnable` tests, because `RunPhase` reads the stored result
// and not the component's flags.
void World::RefreshRunnable(Component& c) {
    Component* const entry = Runnable(c) ? &c : nullptr;
    for (int p = 0; p < 3; ++p) {
        const std::size_t slot = c.phaseSlot_[p];
        // The identity test skips a list the component was dropped from, where its slot no longer
        // leads back to it.
        if (slot < phaseLists_[p].size() && phaseLists_[p][slot] == &c) phaseRunnable_[p][slot] = entry;
    }
}

void World::QueueStart(Component& c) {
    pendingStarts_.emplace_back(&c);
}

// Nulls the entries instead of erasing them: this can happen during a walk, and erasing would
// shift later components under the walk's index.
void World::DropFromPhase(Component& c, int phase) {
    auto& list = phaseLists_[phase];
    const std::size_t slot = c.phaseSlot_[phase];
    if (slot < list.size() && list[slot] == &c) {
        list[slot] = nullptr;
        phaseRunnable_[phase][slot] = nullptr;
        holes_ = true;
    }
    c.phaseSlot_[phase] = Component::kNoSlot;
}

// Clears the raw pointers the world keeps to a component. It must run before the component is
// freed, or the next walk would read freed memory.
void World::ForgetComponent(Component& c) {
    if (c.worldSlot_ < components_.size() && components_[c.worldSlot_] == &c)
        components_[c.worldSlot_] = nullptr;
    for (int p = 0; p < 3; ++p) DropFromPhase(c, p);
    holes_ = true;
}

// Includes inactive objects and those already marked for destruction, unlike the tag and name
// searches below; `ObjectCount` counts the same set.
std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

std::size_t World::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !!o; }));
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroying() && o->CompareTag(tag) && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->IsDestroying() && o->CompareTag(tag) && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

// A plain name matches an object at any depth, while a leading slash or a path starts at the
// roots. For "/A" the slash is removed and only a root named A matches; "A/B/C" looks for a root A
// and hands "B/C" to its transform.
SceneObject* World::Find(std::string_view nameOrPath) const {
    const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !rooted) {
        for (const auto& o : objects_)
            if (o && !o->IsDestroying() && o->Name() == nameOrPath && o->ActiveInHierarchy()) return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o || o->IsDestroying() || o->GetTransform().Parent() || o->Name() != rootName) continue;
        SceneObject* found = o.get();
        if (slash != std::string_view::npos) {
            Transform* t = o->GetTransform().Find(nameOrPath.substr(slash + 1));
            found = t ? &t->GetSceneObject() : nullptr;
        }
        // When this root lacks the path or the match is inactive, the search goes on to the next
        // root of the same name.
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

// The id is stored on each object, so the whole subtree is rewritten to keep children in the same
// scene as their root.
void World::SetObjectScene(SceneObject& root, int sceneId) {
    root.sceneId_ = sceneId;
    for (Transform* c : root.GetTransform().Children()) SetObjectScene(c->GetSceneObject(), sceneId);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    if (object->GetTransform().Parent()) {
        LogWarning("DontDestroyOnLoad only works for root objects; '{}' has a parent", object->Name());
        return;
    }
    SetObjectScene(*object, kPersistentScene);
}

void World::DestroySceneObjects(int sceneId, DestroyReason reason) {
    // Handles are collected first because callbacks may create objects, which can reallocate
    // `objects_`, or destroy a root that is still to come.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& o : objects_)
        if (o && o->SceneId() == sceneId && !o->GetTransform().Parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyObjectTree(*o, reason);
}

// ---- destruction -----------------------------------------------------------------------------

void World::DestroyAllRoots(DestroyReason reason) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& o : objects_)
        if (o && !o->GetTransform().Parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyObjectTree(*o, reason);
}

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    auto* asObject = dynamic_cast<SceneObject*>(object);
    auto* asComponent = dynamic_cast<Component*>(object);
    if (!asObject && !asComponent) {
        LogWarning("Destroy: '{}' is not a scene object or component and is left alone", object->Name());
        return;
    }
    if (delay <= 0.0f) {
        // Without a delay the object is marked at once, so searches skip it for the rest of the
        // frame although its callbacks and release come later.
        object->SetDestroying();
        if (asComponent) RefreshRunnable(*asComponent);
    }
    // The due time is on the scaled clock: a call at time 10 with a delay of 0.5 is due at 10.5,
    // and a negative delay counts as zero.
    pendingDestroys_.push_back({Ref<Object>(object), clock_.time + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    DestroyNow(object, DestroyReason::Destroy);
}

void World::DestroyNow(Object* object, DestroyReason reason) {
    if (auto* o = dynamic_cast<SceneObject*>(object))
        DestroyObjectTree(*o, reason);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponent(*c, reason);
}

// Tears down an object and its descendants in passes: mark all, send every OnDisable, send every
// OnDestroy, unlink from outside, release. No object of the tree is freed until the callbacks of
// the whole tree have run, so they can still reach each other.
void World::DestroyObjectTree(SceneObject& root, DestroyReason reason) {
    // A callback that destroys its own object again ends here, since the outer call is already
    // finishing the work.
    if (!root.IsAlive() || root.tearingDown_) return;

    // The subtree, parents before children.
    std::vector<SceneObject*> tree;
    tree.push_back(&root);
    // The vector grows while the index walks it, which gives breadth-first order: a root A with
    // children B and C, and D under B, gives A, B, C, D.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->GetTransform().Children())
            if (!c->GetSceneObject().tearingDown_) tree.push_back(&c->GetSceneObject());
    for (SceneObject* o : tree) {
        o->tearingDown_ = true;
        o->SetDestroying();
    }

    // Saved and restored because a callback may start another destruction with a different reason.
    const DestroyReason previousReason = destroyReason_;
    destroyReason_ = reason;
    for (SceneObject* o : tree) {
        // The size is read again on each pass because a callback may add components to the object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enableDelivered_) {
                // The flag changes before the call, so a nested path that tests it does not
                // deliver the callback twice.
                c->enableDelivered_ = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
    }
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never awoke gets no OnDestroy.
            if (c->awoken_ && !c->destroyDelivered_) {
                c->destroyDelivered_ = true;
                c->OnDestroy();
            }
        }
    destroyReason_ = previousReason;

    // Unlink the tree from everything outside it, which callbacks may have changed: children
    // attached from outside become roots instead of dangling (those an enclosing destruction is
    // tearing down are only let go), and members moved under an outside parent leave it.
    const std::unordered_set<const SceneObject*> members(tree.begin(), tree.end());
    NoteSceneChange();
    for (SceneObject* o : tree) {
        Transform& t = o->GetTransform();
        auto kids = t.Children();
        for (Transform* k : kids) {
            if (members.contains(&k->GetSceneObject())) continue;
            if (!k->GetSceneObject().tearingDown_) {
                k->SetParent(nullptr, true);
            } else {
                t.RemoveChild(k);
                k->parent_ = nullptr;
            }
        }
        if (t.parent_ && !members.contains(&t.parent_->GetSceneObject())) {
            t.parent_->RemoveChild(&t);
            t.parent_ = nullptr;
        }
    }

    // Reverse order releases children before their parents: D, C, B, A in the example above.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(*it);
}

void World::DestroyComponent(Component& c, DestroyReason reason) {
    // When the whole object is being torn down, that pass delivers the component's callbacks and
    // frees it, so this path must leave it alone.
    if (!c.IsAlive() || c.object_ == nullptr || c.object_->tearingDown_ || c.tearingDown_) return;
    c.tearingDown_ = true;
    c.SetDestroying();
    RefreshRunnable(c);
    const DestroyReason previousReason = destroyReason_;
    destroyReason_ = reason;
    // Each callback below may free this component, so `c` may be touched only after this handle
    // still reads as set.
    Ref<Component> self(&c);
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
    // OnDisable may have destroyed the whole object, this component with it.
    if (self) c.StopAllRoutines();
    if (self && c.awoken_ && !c.destroyDelivered_) {
        c.destroyDelivered_ = true;
        c.OnDestroy();
    }
    destroyReason_ = previousReason;
    // The handle is tested first; the other order would read `c` after it may have been freed.
    if (!self || !c.object_) return;
    ForgetComponent(c);
    c.Kill();
    // Ownership leaves the object before the component is deleted, so its destructor runs when the
    // object no longer lists it.
    std::unique_ptr<Component> owned = c.object_->TakeComponent(&c);
    owned.reset();
}

void World::ReleaseObject(SceneObject* object) {
    // Listeners are told while the object and its components are still alive and registered.
    NotifyObjectDestroyed(*object);
    for (auto& c : object->components_) {
        ForgetComponent(*c);
        c->Kill();
    }
    object->Kill();
    object->GetTransform().children_.clear();
    object->GetTransform().parent_ = nullptr;
    holes_ = true;
    // Resetting the slot deletes the object, so nothing may use `object` after this. The empty
    // slot stays until the lists are compacted.
    if (object->worldSlot_ < objects_.size() && objects_[object->worldSlot_].get() == object)
        objects_[object->worldSlot_].reset();
}

void World::RunDestroys() {
    // Callbacks may ask for more destruction; those due now run in the same phase.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<Ref<Object>> due;
        // Entries not yet due move to the front and the due ones to the back, both in request
        // order.
        auto it =
            std::stable_partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                  [&](const PendingDestroy& p) { return p.at > clock_.time + kTimeSlack; });
        for (auto d = it; d != pendingDestroys_.end(); ++d) due.push_back(d->target);
        // The due entries leave the queue before any callback runs, because a callback may append
        // to it. What is still queued after 64 rounds waits for the next call.
        pendingDestroys_.erase(it, pendingDestroys_.end());
        if (due.empty()) break;
        for (auto& ref : due)
            if (Object* o = ref.Get()) DestroyNow(o, DestroyReason::Destroy);
    }
    CompactLists();
}

// Closes the holes while keeping the order, then renumbers every slot, since slots are how
// components and objects find their own entries. It must not run in the middle of a walk unless
// that walk checks the size again, as the ones below do.
void World::CompactLists() {
    if (!holes_) return;
    holes_ = false;
    std::erase_if(objects_, [](const auto& o) { return !o; });
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->worldSlot_ = static_cast<std::uint32_t>(i);
    for (int p = 0; p < 3; ++p) {
        auto& list = phaseLists_[p];
        auto& runnable = phaseRunnable_[p];
        std::size_t kept = 0;
        // Packs both lists in one pass so their indices stay paired: A, null, C becomes A, C, and
        // C's slot goes from 2 to 1.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[kept] = list[i];
            runnable[kept] = runnable[i];
            list[kept]->phaseSlot_[p] = static_cast<std::uint32_t>(kept);
            ++kept;
        }
        list.resize(kept);
        runnable.resize(kept);
    }
}

// ---- the frame -------------------------------------------------------------------------------

template <class F>
void World::ForEachActiveComponent(F&& f) {
    // Components added by a callback lie past this count and are not visited. The second bound in
    // the loop covers a callback that quits the world and so shortens the list.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->IsDestroying() && c->IsActiveAndEnabled()) f(*c);
    }
}

// Walks one phase list through its runnable entries, which the component's own changes keep up
// to date, so that the walk reads no component it does not call. Components added by a call wait
// for the next walk (they have not started); one disabled, deactivated or destroyed by a call is
// skipped when the walk reaches it.
template <class F>
void World::RunPhase(int phase, F&& call) {
    auto& runnable = phaseRunnable_[phase];
    const std::size_t count = runnable.size();
    // The lists only shrink when a call quits the world (which compacts them).
    for (std::size_t i = 0; i < count && i < runnable.size(); ++i) {
        Component* c = runnable[i];
#ifndef NDEBUG
        // Debug builds recompute the answer here, so a state change that did not call
        // `RefreshRunnable` trips the assertion.
        Component* member = phaseLists_[phase][i];
        assert(c == (member && Runnable(*member) ? member : nullptr));
#endif
        if (c) call(*c);
    }
}

void World::RunFixedSteps() {
    if (clock_.timeScale <= 0.0f) return;
    // Written as a negated comparison so that NaN is replaced as well.
    if (!(clock_.fixedDeltaTime >= kMinFixedDeltaTime)) {
        LogError("The fixed step of {} s is below the smallest of {} s; {} s is used", clock_.fixedDeltaTime,
                 kMinFixedDeltaTime, kMinFixedDeltaTime);
        clock_.fixedDeltaTime = static_cast<float>(kMinFixedDeltaTime);
    }
    fixedAccumulator_ += clock_.deltaTime;
    // Fixed for the whole frame: a FixedUpdate that changes the setting affects the next frame's
    // steps.
    const double step = clock_.fixedDeltaTime;
    if (fixedAccumulator_ + kTimeSlack < step) return;
    // A frame's clamped delta time, with what was left over from the last frame, never needs
    // more steps than this.
    const long long mostSteps =
        static_cast<long long>(std::floor(static_cast<double>(clock_.deltaTime) / step + kTimeSlack)) + 1;
    RunStarts();  // what loaded or was enabled since the last frame gets this frame's first step
    long long steps = 0;
    while (fixedAccumulator_ + kTimeSlack >= step) {
        // Reached when the step shrinks between frames. With 0.09 left from a step of 0.1, then a
        // step and delta of 0.01, the limit is 2, so two steps run and 0.08 is dropped.
        if (steps == mostSteps) {
            LogError("A frame needed more than {} fixed steps of {} s; {} s of fixed time are dropped",
                     mostSteps, step, fixedAccumulator_);
            fixedAccumulator_ = 0.0;
            break;
        }
        ++steps;
        fixedAccumulator_ -= step;
        clock_.inFixedStep = true;
        // Time advances before the callbacks, so FixedUpdate sees the time at the end of its step.
        clock_.fixedTime += step;
        RunPhase(1, [](Component& c) { c.FixedUpdate(); });
        RunServices(Phase::FixedStep);
        clock_.inFixedStep = false;
    }
    // The slack can let a step run slightly early and leave a tiny negative remainder, which is
    // cleared here.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

void World::RunStarts() {
    // Starts may add components whose Start runs in this same phase. A component that is not
    // active and enabled now leaves the queue; it is queued again when it is enabled.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        // Swapping lets Start callbacks queue more components without disturbing the batch being
        // walked; those run in the next round.
        startBatch_.swap(pendingStarts_);
        for (auto& ref : startBatch_) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks, so a component skipped now can be queued again later.
            c->startQueued_ = false;
            if (c->started_ || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
            c->RunStart();
        }
        startBatch_.clear();
    }
}

void World::RunUpdates() {
    RunPhase(0, [](Component& c) { c.Update(); });
}

void World::RunLateUpdates() {
    RunPhase(2, [](Component& c) { c.LateUpdate(); });
}

void World::Step(float dt) {
    if (quit_) return;
    // The free functions at the end act on the current world, so callbacks must run with this one
    // current; the line at the end puts back the earlier one.
    WorldContext* previous = MakeCurrent();
    ++clock_.frameCount;
    RunServices(Phase::SceneLoads);       // 1
    clock_.Advance(dt);                   // 2
    RunServices(Phase::Messages);         // 3: services post what came due,
    Messages().Drain(clock_.frameCount);  //    then everything runs in post order
    RunFixedSteps();                      // 4
    RunServices(Phase::Input);            // 5
    RunStarts();                          // 6
    RunUpdates();                         // 7
    routines_.ResumeWaits();              // 8
    RunServices(Phase::Invokes);          // 9
    RunServices(Phase::Animation);        // 10
    RunServices(Phase::Tweens);
    RunLateUpdates();              // 11
    RunDestroys();                 // 12
    RunServices(Phase::Render);    // 13
    routines_.ResumeEndOfFrame();  // 14
    RunDestroys();
    // A requested quit waits until here so that the frame's phases finish first.
    if (quitRequested_) Quit();
    RestoreCurrent(previous);
}

// ---- application notifications ---------------------------------------------------------------

void World::SetFocus(bool hasFocus) {
    if (hasFocus_ == hasFocus) return;
    // Stored before the callbacks, so `HasFocus` already gives the new value inside them. Setting
    // the same value again sends nothing.
    hasFocus_ = hasFocus;
    ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::Quit() {
    // Lets the quit sequence run once, even when OnApplicationQuit or OnDestroy calls `Quit`
    // again.
    if (quit_ || quitting_) return;
    quitting_ = true;
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
    DestroyAllRoots(DestroyReason::Quit);
    routines_.Clear();
    CompactLists();
    // Set last; from here on `Step` does nothing.
    quit_ = true;
}

// ---- convenience -----------------------------------------------------------------------------

void Destroy(Object* object, float delay) {
    // With no current world the call does nothing, as with the two functions below.
    if (World* w = World::Current()) w->Destroy(object, delay);
}
void DestroyImmediate(Object* object) {
    if (World* w = World::Current()) w->DestroyImmediate(object);
}
void DontDestroyOnLoad(SceneObject* object) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}

}  // namespace engine
