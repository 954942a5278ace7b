/*
 * Makes tweens, moves them through time and arranges them in sequences. A factory builds a core,
 * and Register hands it to the current world's TweenManager while the returned handle shares it.
 * SetTime is the step that advances a core: it waits out the delay, calls Begin once, then Apply,
 * and completes at the end. A sequence is a core as well, whose Apply calls SetTime on its items,
 * so sequences can nest. Items must be placed before the sequence starts.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// ---- TweenCore -------------------------------------------------------------------------------

void TweenCore::SetTime(double localTime) {
    // Lets a sequence keep calling its finished items without effect.
    if (complete_ || killed_) return;
    // Checked before Begin and Apply, whose getter and setter may reach into the destroyed object.
    if (target && !target->alive) {
        killed_ = true;
        return;
    }
    const double play = localTime - delay;
    // Still in the delay: with a delay of 2, a local time of 1.5 gives -0.5. A play time a hair
    // below zero passes and is raised to 0 further down.
    if (play + kTweenTimeTolerance < 0.0) return;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const double duration = Duration();
    const bool done = play + kTweenTimeTolerance >= duration;
    // A late frame does not overshoot: with a duration of 0.3, a play time of 0.32 applies 0.3. A
    // duration of zero is done at the first update.
    Apply(done ? duration : std::max(play, 0.0));
    if (killed_) return;  // a callback of a sequence item killed it
    if (done) {
        // Set before the callback, so that the callback already sees the tween as complete.
        complete_ = true;
        if (onComplete) onComplete();
    }
}

// ---- SequenceCore ----------------------------------------------------------------------------

double SequenceCore::Duration() const {
    // The latest end of the items, not their sum, since they may overlap: one at 0 lasting 2 and
    // one at 1 lasting 0.5 give 2. It is worked out at each call, so a delay set on a tween after
    // it was placed still counts.
    double end = 0.0;
    for (const Item& item : items_) {
        const double length = item.tween ? item.tween->TotalLength() : item.length;
        end = std::max(end, item.at + length);
    }
    return end;
}

bool SequenceCore::CanChange() const {
    if (!HasStarted()) return true;
    LogWarning("A tween sequence cannot change once it has started; the item is ignored");
    return false;
}

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanChange()) return false;
    // A sequence inside itself would make Duration recurse without end, and a tween in two
    // sequences would be driven by two clocks.
    if (!tween || tween.get() == this || tween->IsNested() || tween->HasStarted() || tween->IsFinished()) {
        LogWarning("A tween sequence takes only tweens that have not started and are in no other sequence");
        return false;
    }
    tween->SetNested();
    // The length stays 0 because Duration asks the tween itself.
    items_.push_back(Item{std::max(at, 0.0), 0.0, tween, {}, false});
    // Callbacks and intervals leave this value alone, so Join lines up with the last tween placed.
    lastAt_ = items_.back().at;
    return true;
}

bool SequenceCore::PlaceCallback(double at, std::function<void()> callback) {
    if (!CanChange() || !callback) return false;
    items_.push_back(Item{std::max(at, 0.0), 0.0, nullptr, std::move(callback), false});
    return true;
}

bool SequenceCore::PlaceInterval(double at, double length) {
    if (!CanChange()) return false;
    items_.push_back(Item{std::max(at, 0.0), std::max(length, 0.0), nullptr, {}, false});
    return true;
}

void SequenceCore::Begin() {
    // Apply stops at the first item that is not due, which needs time order. The stable sort keeps
    // items with equal times in the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::Apply(double playTime) {
    for (Item& item : items_) {
        if (playTime + kTweenTimeTolerance < item.at) break;
        if (item.tween) {
            // Time counted from the item's place, its own delay included: at 1.4, an item placed
            // at 1 gets 0.4. An item the frame skipped past gets a time beyond its end and so
            // completes.
            item.tween->SetTime(playTime - item.at);
        } else if (item.callback && !item.fired) {
            // Marked before the call, so that the callback cannot be run again from within itself.
            item.fired = true;
            item.callback();
        }
        // A callback may have killed this sequence; the remaining items must then not run, and
        // SetTime skips completion.
        if (IsKilled()) return;
    }
}

// ---- handles ---------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Lifetime* target) {
    // Null removes an earlier tie.
    if (core_) core_->target = target ? target->Token() : nullptr;
    return *this;
}

void Tween::Kill() {
    if (core_) core_->Kill();
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    // Duration is the current end, so after a single tween of 0.3 seconds the next one is placed
    // at 0.3.
    if (core_) Sequence()->Place(Sequence()->Duration(), tween.Core());
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    if (core_) Sequence()->Place(Sequence()->LastPlacedAt(), tween.Core());
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, const Tween& tween) {
    if (core_) Sequence()->Place(at, tween.Core());
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (core_) Sequence()->PlaceInterval(Sequence()->Duration(), seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (core_) Sequence()->PlaceCallback(Sequence()->Duration(), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> callback) {
    if (core_) Sequence()->PlaceCallback(at, std::move(callback));
    return *this;
}

// ---- factories -------------------------------------------------------------------------------

namespace {

// Hands a new tween to the current world's manager; an empty handle without a world.
template <class Core>
std::shared_ptr<Core> Register(std::shared_ptr<Core> core, const Lifetime* target) {
    World* world = World::Current();
    if (world == nullptr) {
        LogError("A tween was made with no current world; it will not run");
        // The caller wraps this null in an empty handle, so chained setters still work and do
        // nothing.
        return nullptr;
    }
    // Set before the manager gets the core, so it is tied to its target from the start.
    if (target) core->target = target->Token();
    TweenManager::Get(*world).Add(core);
    return core;
}

template <class T, class Get, class Set>
Tween MakePropertyTween(Get get, Set set, const T& end, float duration, const Lifetime* target) {
    // Begin and Apply call these without a check, so an empty one is turned away here.
    if (!get || !set) {
        LogError("A tween needs both a getter and a setter");
        return {};
    }
    return Tween(
        Register(std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), end, duration), target));
}

}  // namespace

Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                 const Lifetime* target) {
    // PropertyTween wants a setter that takes a const reference. An empty setter stays empty
    // through this conversion, so the check in MakePropertyTween still catches it.
    return MakePropertyTween<float>(std::move(get), std::function<void(const float&)>(std::move(set)), end,
                                    duration, target);
}

Tween TweenVector2(std::function<Vector2()> get, std::function<void(const Vector2&)> set, const Vector2& end,
                   float duration, const Lifetime* target) {
    return MakePropertyTween<Vector2>(std::move(get), std::move(set), end, duration, target);
}

Tween TweenVector3(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
                   float duration, const Lifetime* target) {
    return MakePropertyTween<Vector3>(std::move(get), std::move(set), end, duration, target);
}

Tween TweenColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
                 float duration, const Lifetime* target) {
    return MakePropertyTween<Color>(std::move(get), std::move(set), end, duration, target);
}

Tween TweenRotation(std::function<Quaternion()> get, std::function<void(const Quaternion&)> set,
                    const Quaternion& end, float duration, const Lifetime* target) {
    return MakePropertyTween<Quaternion>(std::move(get), std::move(set), end, duration, target);
}

TweenSequence NewTweenSequence() {
    // Starts empty and without a target. Left empty, it has zero length and completes once its
    // delay has run out, which makes it usable as a timer.
    return TweenSequence(Register(std::make_shared<SequenceCore>(), nullptr));
}

std::size_t KillTweens(std::string_view id) {
    World* world = World::Current();
    if (world == nullptr) return 0;
    auto* manager = world->GetService<TweenManager>();
    // Without a manager there are no tweens to kill.
    return manager ? manager->Kill(id) : 0;
}

}  // namespace engine
