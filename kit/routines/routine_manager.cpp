/*
 * Runs routines in slots that can be stopped, resumed and replaced. An Item picks its host, and
 * its SlotRoutine passes the routine to the engine on the first start and uses the returned handle
 * from then on. Replacing a routine goes through Stop, store and Start in that order, because the
 * old handle is out of the slot's reach once the value is overwritten. Named slots live in one
 * dictionary shared by the whole program.
 */
#include "kit/routines/routine_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "kit/routines/routine_return.h"

// ---- SlotRoutine -----------------------------------------------------------------------------

SlotRoutine::SlotRoutine(engine::Routine routine) {
    // An invalid routine leaves the slot routine none, which Start then ignores.
    if (!routine.Valid()) return;
    shared_ = std::make_shared<Shared>();
    shared_->unstarted = std::move(routine);
}

SlotRoutine SlotRoutine::Wrapped(engine::Routine routine) {
    // ChooseWait compares this mark to tell whether a wait object is being awaited inside a slot.
    routine.SetMark(RoutineReturn::StepRunnerMark());
    return SlotRoutine(std::move(routine));
}

const engine::RoutineHandle& SlotRoutine::Handle() const {
    static const engine::RoutineHandle kNone;
    return shared_ ? shared_->handle : kNone;
}

bool SlotRoutine::StartOn(engine::Component& host) const {
    if (!shared_) return false;
    // Checked here so that a refused start keeps the routine for a later one.
    engine::SceneObject* obj = host.GetSceneObjectPtr();
    if (!obj || !obj->ActiveInHierarchy()) {
        engine::LogError("A routine slot couldn't start its routine because the object '{}' is inactive",
                         obj ? obj->Name() : std::string("(none)"));
        return false;
    }
    // The unstarted routine can be moved out only once. A valid handle means that has happened, so
    // a later start passes the handle and resumes.
    if (shared_->handle.Valid()) {
        host.StartRoutine(shared_->handle);
    } else {
        shared_->handle = host.StartRoutine(std::move(shared_->unstarted));
    }
    return true;
}

void SlotRoutine::StopOn(engine::Component& host) const {
    if (shared_ && shared_->handle.Valid()) host.StopRoutine(shared_->handle);
}

// ---- RoutineManager::Item --------------------------------------------------------------------

RoutineManager::Item::Item(SlotRoutine routine, engine::Component* host)
    : objectRunningThis(host), _value(std::move(routine)) {}

// Starts nothing by itself: the flag only permits a later Start. The routine is stored as given,
// without the step runner's mark.
RoutineManager::Item::Item(SlotRoutine routine, bool start, engine::Component* host)
    : objectRunningThis(host), autoStart(start), _value(std::move(routine)) {}

engine::Component* RoutineManager::Item::Host() const {
    if (engine::Component* own = objectRunningThis.Get()) return own;
    return RoutineManager::instance();
}

void RoutineManager::Item::SetValue(engine::Routine routine) {
    Stop();
    // Read before the move below, which gives the routine away.
    const bool given = routine.Valid();
    _value = SlotRoutine::Wrapped(std::move(routine));
    if (given && autoStart) Start();
}

void RoutineManager::Item::Start() {
    // With autoStart off, a direct call to Start does nothing either.
    if (isRunning_ || _value.IsNone() || !autoStart) return;
    engine::Component* host = Host();
    if (!host) {
        engine::LogWarning("A routine slot has no host: the scene needs an active RoutineManager object");
        return;
    }
    // The routine may replace this slot's routine from inside its first step: keep ours alive.
    const SlotRoutine starting = _value;
    // If the first step called SetValue, the slot now holds another routine and isRunning_ already
    // describes that one, so it must not be overwritten here.
    if (starting.StartOn(*host) && _value == starting) isRunning_ = true;
}

void RoutineManager::Item::Stop() {
    // A routine that was never started has no handle and needs no host, so no warning is logged
    // for it. The host is looked up anew, so a change of objectRunningThis since the start sends
    // the stop to the new host.
    if (_value.Handle().Valid()) {
        if (engine::Component* host = Host())
            _value.StopOn(*host);
        else
            engine::LogWarning("A routine slot has no host to stop its routine on");
    }
    isRunning_ = false;
}

// ---- RoutineManager --------------------------------------------------------------------------

namespace {
// Made on first use and deliberately never freed at exit: slots hold routines whose frames must not
// outlive the engine's own statics.
Utility::TranslateDictionary<std::string, RoutineManager::Item>*& NamedSlots() {
    static Utility::TranslateDictionary<std::string, RoutineManager::Item>* slots = nullptr;
    return slots;
}
}  // namespace

Utility::TranslateDictionary<std::string, RoutineManager::Item>& RoutineManager::routines() {
    // Bound by reference so that the new dictionary is stored in the static pointer; a copy would
    // make a fresh dictionary on each call.
    auto*& slots = NamedSlots();
    if (!slots) slots = new Utility::TranslateDictionary<std::string, Item>();
    return *slots;
}

void RoutineManager::Assign(const std::string& name, engine::Routine routine) {
    // SetValue stops whatever the slot ran before, so assigning an empty routine just stops the
    // old one.
    routines().Get(name)->SetValue(std::move(routine));
}

void RoutineManager::ResetForTests() {
    Quillon::Singleton<RoutineManager>::ResetForTests();
    auto*& slots = NamedSlots();
    // References obtained from routines() dangle after this. The null below makes the next call
    // build a new dictionary.
    delete slots;
    slots = nullptr;
}

// ---- RoutineManager::Item::Collection --------------------------------------------------------

void RoutineManager::Item::Collection::Add(std::shared_ptr<Item> item) {
    items.push_back(std::move(item));
}

// Takes out the first match only and does not stop the item; an unknown item is ignored.
void RoutineManager::Item::Collection::Remove(const std::shared_ptr<Item>& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

void RoutineManager::Item::Collection::Start() {
    const auto snapshot = items;  // a started routine may change the list
    for (const auto& item : snapshot)
        if (item) item->Start();
}

void RoutineManager::Item::Collection::Stop() {
    // The copy shares ownership, so an item removed from the list during the loop stays alive and
    // still gets its Stop.
    const auto snapshot = items;
    for (const auto& item : snapshot)
        if (item) item->Stop();
}
