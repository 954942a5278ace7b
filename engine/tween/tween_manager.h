#pragma once
// `TweenManager`: the world service that runs the tween pass (Phase::Tweens, after animation).
//
// Each pass advances the tweens that are on their own (not inside a sequence) in creation order by
// the frame's scaled delta (or unscaled, for unscaled tweens); a tween seen for the first time gets
// zero. Tweens made during the pass join after it, so their first update is in the next pass.
// Finished tweens are dropped at the end of the pass.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenManager : public WorldService {
  public:
    explicit TweenManager(World& world) : world_(world) {}

    // The manager of a world, added when missing.
    static TweenManager& Get(World& world);

    void Add(std::shared_ptr<TweenCore> tween);
    // Kills the tweens on their own with that id (no callbacks); how many.
    std::size_t Kill(std::string_view id);
    // Tweens on their own that have not finished.
    std::size_t ActiveCount() const;

    void OnPhase(Phase phase) override;

  private:
    struct Entry {
        std::shared_ptr<TweenCore> tween;
        double time = 0.0;
        bool reached = false;
    };

    void RunPass();

    World& world_;
    std::vector<Entry> active_;
    std::vector<Entry> incoming_;  // made during a pass
    bool inPass_ = false;
};

}  // namespace engine
