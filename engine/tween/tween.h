#pragma once
// Tweens: values driven from where they are to an end value over a duration, and sequences of them.
//
//     engine::Tween fade = engine::TweenFloat([&] { return group.alpha(); }, [&](float a) {
//     group.SetAlpha(a); },
//                                             0.0f, 0.3f, &group);
//     engine::TweenSequence wait = engine::NewTweenSequence();
//     wait.SetDelay(2.0f).OnComplete([this] { StartBurst(); });
//     engine::KillTweens("previewSequence");
//
// The clock and the order (see TweenManager for the pass itself):
// - tweens advance once a frame, in the tween pass after Update, on scaled time unless set
//   unscaled, in creation order (when several drive one value, the last one written wins);
// - a tween's first update has zero elapsed time: in the pass of the frame it was made in, or in the
//   next frame's pass when it was made inside a pass (by a callback);
// - a tween takes its start value when it starts: its first update once its delay has run out;
// - a tween of zero length applies its end value and completes at that first update, never when it
//   is made;
// - a completed tween runs its completion callback once and is freed; a killed one runs nothing;
// - a tween whose target object was destroyed dies silently.
//
// Sequences place tweens, intervals and callbacks on a timeline: Append at the current end, Join
// alongside the last appended item, Insert at a time. Items are taken in time order (ties in the
// order they were added); an item passed over within one frame still runs, in that order. A tween
// placed in a sequence is driven by it and no longer on its own. A sequence cannot change once it
// has started.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace engine {

// Frame times are floats; a tween whose summed time falls short of its end by this much completes.
inline constexpr double kTweenTimeTolerance = 1e-5;

// One node of the tween clock: a property tween or a sequence.
class TweenCore {
  public:
    virtual ~TweenCore() = default;

    float delay = 0.0f;
    Ease ease = Ease::Default;
    std::string id;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::shared_ptr<LifeToken> target;  // when set, the tween dies silently with it

    // Seconds of play after the delay.
    virtual double Duration() const = 0;
    double TotalLength() const { return delay + Duration(); }

    // Moves the tween to `localTime` seconds since its first update (its delay included).
    void SetTime(double localTime);
    void Kill() { killed_ = true; }

    bool HasStarted() const { return begun_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    bool IsFinished() const { return complete_ || killed_; }
    // Driven by a sequence rather than on its own.
    bool IsNested() const { return nested_; }
    void SetNested() { nested_ = true; }

  protected:
    // Takes the start values.
    virtual void Begin() {}
    // Applies the state at `playTime` seconds after the delay, 0 <= playTime <= Duration().
    virtual void Apply(double playTime) = 0;

  private:
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;
};

inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, t);
}
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, t);
}

// A value read and written through a getter and a setter.
template <class T>
class PropertyTween : public TweenCore {
  public:
    PropertyTween(std::function<T()> get, std::function<void(const T&)> set, T end, float duration)
        : get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          duration_(duration < 0.0f ? 0.0f : duration) {}

    double Duration() const override { return duration_; }

  protected:
    void Begin() override { start_ = get_(); }
    void Apply(double playTime) override {
        const float p = duration_ > 0.0f ? static_cast<float>(playTime / duration_) : 1.0f;
        set_(TweenLerp(start_, end_, EvaluateEase(ease, p)));
    }

  private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T end_;
    T start_{};
    float duration_;
};

// A timeline of tweens, intervals and callbacks.
class SequenceCore : public TweenCore {
  public:
    struct Item {
        double at = 0.0;
        double length = 0.0;               // for intervals
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;    // or neither (an interval)
        bool fired = false;
    };

    double Duration() const override;
    // False (with a warning) when the sequence has started or the tween cannot be placed.
    bool Place(double at, const std::shared_ptr<TweenCore>& tween);
    bool PlaceCallback(double at, std::function<void()> callback);
    bool PlaceInterval(double at, double length);
    double LastPlacedAt() const { return lastAt_; }

  protected:
    void Begin() override;
    void Apply(double playTime) override;

  private:
    bool CanChange() const;

    std::vector<Item> items_;
    double lastAt_ = 0.0;
};

// A handle to a tween; an empty handle ignores every call.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetId(std::string id);
    Tween& OnComplete(std::function<void()> callback);
    // Runs on unscaled time (keeps going at time scale 0).
    Tween& SetUnscaled(bool unscaled = true);
    // Ties the tween's life to an object: once it is destroyed the tween dies silently.
    Tween& SetTarget(const Lifetime* target);

    // Stops the tween where it is, without its callback.
    void Kill();
    // Made, and neither completed nor killed.
    bool IsActive() const { return core_ && !core_->IsFinished(); }
    bool IsComplete() const { return core_ && core_->IsComplete(); }
    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<TweenCore>& Core() const { return core_; }

  protected:
    std::shared_ptr<TweenCore> core_;
};

class TweenSequence : public Tween {
  public:
    TweenSequence() = default;
    explicit TweenSequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

    TweenSequence& Append(const Tween& tween);
    TweenSequence& Join(const Tween& tween);
    TweenSequence& Insert(float at, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float at, std::function<void()> callback);

  private:
    SequenceCore* Sequence() const { return static_cast<SequenceCore*>(core_.get()); }
};

// Tweens of the current world. `target`, when given, is the object whose destruction ends the tween.
Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                 const Lifetime* target = nullptr);
Tween TweenVector2(std::function<Vector2()> get, std::function<void(const Vector2&)> set, const Vector2& end,
                   float duration, const Lifetime* target = nullptr);
Tween TweenVector3(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
                   float duration, const Lifetime* target = nullptr);
Tween TweenColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
                 float duration, const Lifetime* target = nullptr);
Tween TweenRotation(std::function<Quaternion()> get, std::function<void(const Quaternion&)> set,
                    const Quaternion& end, float duration, const Lifetime* target = nullptr);
TweenSequence NewTweenSequence();

// Kills every tween of the current world with that id, without callbacks; how many there were.
std::size_t KillTweens(std::string_view id);

}  // namespace engine
