/*
 * Keeps a world's list of calls waiting for a moment on the scaled clock, and runs the due ones in
 * the Invokes phase. The free functions reach the scheduler through the target's world: scheduling
 * creates it when needed, while cancelling and asking only look it up. Methods are stored by name
 * and resolved again at each call. Cancelling marks an entry, and RunDue erases marked entries
 * before and after its walk.
 */
#include "engine/scene/invoke.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"

namespace engine {

namespace {
// Added to the clock so that rounding does not delay a call by a frame: one due at 2.0 fires at
// 1.9999995, because the sum is 2.0000005.
constexpr double kTimeSlack = 1e-6;
// A repeating call fires at most this often in one frame, however long the frame was.
constexpr int kMostRepeatsPerFrame = 1000;
}  // namespace

InvokeScheduler& InvokeScheduler::Get(World& world) {
    return world.GetOrAddService<InvokeScheduler>();
}

bool InvokeScheduler::Schedule(Component& target, std::string_view method, float delay, float rate) {
    if (!target.IsAlive() || target.IsDestroying()) return false;
    // Looked up here only to refuse a bad name early; the entry keeps the name, not this pointer.
    const MethodInfo* info = FindMethod(target, method);
    const std::string& objectName = NameForMessages(target);
    if (!info) {
        LogError("Invoke: '{}' on '{}' is not a method that can be called by name", method, objectName);
        return false;
    }
    if (info->arg != ArgKind::None) {
        LogError("Invoke: '{}' on '{}' takes an argument; only methods without one can be invoked", method,
                 objectName);
        return false;
    }
    if (rate < 0.0f) return false;
    Pending p;
    p.target.Reset(&target);
    p.method = std::string(method);
    // A negative delay counts as 0: at time 10, a delay of -1 gives 10, due at the next pass.
    p.at = world_.GetClock().time + std::max(0.0f, delay);
    p.rate = rate;
    // Serves both as the tie-break between equal times and as the id by which RunDue finds the
    // entry again.
    p.order = nextOrder_++;
    pending_.push_back(std::move(p));
    return true;
}

void InvokeScheduler::Cancel(const Component& target) {
    // Marked entries no longer count for IsInvoking, and RunDue skips them.
    for (Pending& p : pending_)
        if (p.target.Unchecked() == &target) p.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    for (Pending& p : pending_)
        if (p.target.Unchecked() == &target && p.method == method) p.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& target) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return !p.cancelled && p.target.Get() == &target; });
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return !p.cancelled && p.target.Get() == &target && p.method == method;
    });
}

void InvokeScheduler::OnPhase(Phase phase) {
    if (phase == Phase::Invokes) RunDue();
}

void InvokeScheduler::RunDue() {
    const double now = world_.GetClock().time + kTimeSlack;
    std::erase_if(pending_, [](const Pending& p) { return p.cancelled || !p.target.IsAlive(); });
    // Calls may schedule or cancel calls: walk the ones due now by time, then by scheduling order;
    // calls scheduled during the walk wait for the next pass.
    std::vector<std::uint64_t> due;
    std::vector<const Pending*> order;
    for (const Pending& p : pending_)
        if (p.at <= now) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Pending* a, const Pending* b) {
        return a->at != b->at ? a->at < b->at : a->order < b->order;
    });
    // Ids replace the pointers before anything is called, because a called method may grow
    // pending_ and move its elements.
    for (const Pending* p : order) due.push_back(p->order);

    for (std::uint64_t id : due) {
        // A late repeating call catches up: due at 1.0 with rate 0.1 and now at 1.35, it fires for
        // 1.0, 1.1, 1.2 and 1.3, then waits for 1.4. These repeats all run before the next id's
        // turn. Past the cap, the remaining ones carry over to the next pass.
        for (int repeat = 0; repeat < kMostRepeatsPerFrame; ++repeat) {
            auto it = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Pending& p) { return p.order == id; });
            // Searched anew on each repeat, since the previous call may have moved the entries or
            // cancelled this one.
            if (it == pending_.end() || it->cancelled || it->at > now) break;
            Component* target = it->target.Get();
            // Destruction requested this frame ends the calls already (the memory goes later).
            if (!target || target->IsDestroying() ||
                (target->GetSceneObjectPtr() && target->GetSceneObject().IsDestroying())) {
                it->cancelled = true;
                break;
            }
            // Copied because the entry may move while the method runs.
            const std::string method = it->method;
            if (it->rate > 0.0f) {
                it->at += it->rate;
            } else {
                // Marked before the call, so a method that asks IsInvoking about its own single
                // call gets false, unless another call to it is pending.
                it->cancelled = true;
            }
            CallMethod(*target, method);  // may add to pending_: `it` is not used past here
        }
    }
    std::erase_if(pending_, [](const Pending& p) { return p.cancelled || !p.target.IsAlive(); });
}

bool Invoke(Component& target, std::string_view method, float delay) {
    return InvokeScheduler::Get(target.GetWorld()).Schedule(target, method, delay, 0.0f);
}

bool InvokeRepeating(Component& target, std::string_view method, float delay, float rate) {
    // Written as a negation so that NaN is refused too.
    if (!(rate > 0.0f)) {
        LogError("InvokeRepeating: the repeat rate of '{}' must be above 0, not {}", method, rate);
        return false;
    }
    return InvokeScheduler::Get(target.GetWorld()).Schedule(target, method, delay, rate);
}

void CancelInvoke(Component& target) {
    // Without a scheduler nothing can be pending, so none is created just to cancel.
    if (auto* s = target.GetWorld().GetService<InvokeScheduler>()) s->Cancel(target);
}

void CancelInvoke(Component& target, std::string_view method) {
    if (auto* s = target.GetWorld().GetService<InvokeScheduler>()) s->Cancel(target, method);
}

bool IsInvoking(const Component& target) {
    auto* s = target.GetWorld().GetService<InvokeScheduler>();
    return s && s->IsInvoking(target);
}

bool IsInvoking(const Component& target, std::string_view method) {
    auto* s = target.GetWorld().GetService<InvokeScheduler>();
    return s && s->IsInvoking(target, method);
}

}  // namespace engine
