/*
 * Keeps a world's standalone tweens and advances them once per Tweens phase, handing each its
 * total elapsed time instead of a step. Two lists share the work: a pass walks active_, while
 * tweens added during it wait in incoming_ and are appended after the finished and nested entries
 * have been erased. Killing a tween leaves its entry in place until a later sweep.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <utility>

namespace engine {

TweenManager& TweenManager::Get(World& world) {
    return world.GetOrAddService<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    (inPass_ ? incoming_ : active_).push_back(Entry{std::move(tween)});
}

std::size_t TweenManager::Kill(std::string_view id) {
    std::size_t killed = 0;
    auto killIn = [&](std::vector<Entry>& entries) {
        for (Entry& e : entries) {
            // A nested tween is left alone even when its id matches, and is not counted.
            if (e.tween->id == id && !e.tween->IsFinished() && !e.tween->IsNested()) {
                e.tween->Kill();
                ++killed;
            }
        }
    };
    killIn(active_);
    killIn(incoming_);
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    auto live = [](const Entry& e) { return !e.tween->IsFinished() && !e.tween->IsNested(); };
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), live) +
                                    std::count_if(incoming_.begin(), incoming_.end(), live));
}

void TweenManager::OnPhase(Phase phase) {
    if (phase == Phase::Tweens) RunPass();
}

void TweenManager::RunPass() {
    const Clock& clock = world_.GetClock();
    inPass_ = true;
    // Index loop: callbacks may add tweens (they go to incoming_) but never touch active_.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Entry& e = active_[i];
        TweenCore& tween = *e.tween;
        if (tween.IsFinished() || tween.IsNested()) continue;
        if (e.reached) {
            // A running total: later deltas of 0.1 and 0.2 give SetTime 0, then 0.1, then 0.3.
            e.time += tween.unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
        } else {
            e.reached = true;
        }
        // The entry holds the tween through its own callbacks, which may drop every other handle.
        tween.SetTime(e.time);
    }
    inPass_ = false;
    // Erased only after the loop, since removal would shift the indexes in use.
    std::erase_if(active_, [](const Entry& e) { return e.tween->IsFinished() || e.tween->IsNested(); });
    for (Entry& e : incoming_) active_.push_back(std::move(e));
    incoming_.clear();
}

}  // namespace engine
