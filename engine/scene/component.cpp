/*
 * Turns activation and enabling into Awake, OnEnable, Start and OnDisable calls, and hands
 * routines to the world's scheduler. HandleActivate and SetEnabled can both deliver OnEnable, so
 * they share enableDelivered_, which makes OnEnable and OnDisable alternate whichever path comes
 * first. Start is queued with the world instead of called directly. Routines are held weakly here,
 * for stopping them by component or by name.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

// The owning object, routines, list slots and lifecycle flags keep their defaults, so a copy is
// unattached and gets its own Awake and Start.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}

const std::string& Component::Tag() const {
    return object_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return object_->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

// An override that calls this base version also asks the world to drop the component from the
// phase.
void Component::Update() {
    if (object_) GetWorld().DropFromPhase(*this, 0);
}
void Component::FixedUpdate() {
    if (object_) GetWorld().DropFromPhase(*this, 1);
}
void Component::LateUpdate() {
    if (object_) GetWorld().DropFromPhase(*this, 2);
}

void Component::QueueStartIfNeeded() {
    if (started_ || startQueued_ || !object_) return;
    startQueued_ = true;
    GetWorld().QueueStart(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The world is told even while the object is inactive or Awake is still to come; the return
    // below skips only the callbacks.
    if (object_) {
        GetWorld().NoteSceneChange();
        GetWorld().RefreshRunnable(*this);
    }
    if (!object_ || !awoken_ || !object_->ActiveInHierarchy()) return;
    if (enabled && !enableDelivered_) {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested call finds true
        // here and delivers OnDisable.
        enableDelivered_ = true;
        QueueStartIfNeeded();
        OnEnable();
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
    }
}

void Component::HandleActivate() {
    Ref<Component> self(this);
    if (!awoken_) {
        awoken_ = true;
        // Queued before Awake, so a component that Awake activates queues its Start after this
        // one.
        QueueStartIfNeeded();
        Awake();
        if (!self || !object_->ActiveInHierarchy()) return;  // Awake deactivated or destroyed us
    }
    // If Awake called SetEnabled(false), enabled_ is false by now and neither OnEnable nor
    // OnDisable is delivered.
    if (enabled_ && !enableDelivered_) {
        enableDelivered_ = true;
        QueueStartIfNeeded();
        OnEnable();
    }
}

void Component::HandleDeactivate() {
    Ref<Component> self(this);
    if (enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
        if (!self) return;  // OnDisable destroyed us, and our routines with us
    }
    // Runs for a disabled component too, since disabling leaves its routines running.
    StopAllRoutines();
}

void Component::RunStart() {
    started_ = true;
    GetWorld().RefreshRunnable(*this);
    Start();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    return GetWorld().Routines().Start(*this, std::move(routine), std::move(name));
}

void Component::StartRoutine(const RoutineHandle& handle) {
    GetWorld().Routines().Restart(*this, handle);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    const auto& state = handle.State();
    // An empty handle, or one whose routine another component hosts, is ignored.
    if (state && state->Host() == this) GetWorld().Routines().Stop(state);
}

void Component::StopRoutinesNamed(std::string_view name) {
    std::vector<std::shared_ptr<RoutineState>> named;
    for (auto& weak : routines_)
        if (auto s = weak.lock(); s && s->Name() == name) named.push_back(std::move(s));
    // Stopping may change `routines_`, so the matches are gathered first.
    for (auto& s : named) GetWorld().Routines().Stop(s);
}

void Component::StopAllRoutines() {
    // Taking the list first keeps the loop valid if stopping a routine changes `routines_`; a
    // routine started meanwhile lands in the fresh list and runs on.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& weak : routines)
        if (auto s = weak.lock()) GetWorld().Routines().Stop(s);
}

bool Component::RoutineHostActive() const {
    return object_ && object_->ActiveInHierarchy();
}
bool Component::RoutineHostDestroying() const {
    return IsDestroying() || (object_ && object_->IsDestroying());
}
const std::string& Component::RoutineHostName() const {
    static const std::string none = "(none)";
    return object_ ? object_->Name() : none;
}
RoutineHandle Component::StartHostedRoutine(Routine routine, std::string name) {
    return StartRoutine(std::move(routine), std::move(name));
}

void Component::RoutineStarted(const std::shared_ptr<RoutineState>& state) {
    // Pruning at each start keeps finished routines from piling up.
    std::erase_if(routines_, [](const std::weak_ptr<RoutineState>& w) {
        auto s = w.lock();
        return !s || s->IsDone();
    });
    routines_.push_back(state);
}

DestroyReason Component::GetDestroyReason() const {
    return object_ ? object_->GetWorld().CurrentDestroyReason() : DestroyReason::Destroy;
}

}  // namespace engine
