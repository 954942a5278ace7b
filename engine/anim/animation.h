#pragma once
// `Animation`: the legacy clip player. It holds one state per clip, by name, each with `enabled`,
// `weight`, `time` (normalized through NormalizedTime) and `speed`, advanced each frame in the
// animation phase on scaled time. Playing a clip enables its state at full weight and stops the
// others; a clip that does not loop stops at its end (disabled, weight 0, time back to 0). A
// cross-fade moves the weights linearly and stops the states that fade out.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

// A clip of the legacy player, as designers list them.
struct AnimationClipInfo {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;

    static void Reflect(TypeBuilder<AnimationClipInfo>& t) {
        t.Field("name", &AnimationClipInfo::name)
            .Field("length", &AnimationClipInfo::length)
            .Field("loop", &AnimationClipInfo::loop);
    }
};

// The play state of one clip.
class AnimationState {
  public:
    bool enabled = false;
    float weight = 0.0f;
    float speed = 1.0f;
    float time = 0.0f;  // seconds

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }
    float NormalizedTime() const { return length_ > 0.0f ? time / length_ : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length_; }

  private:
    friend class Animation;
    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when not fading
};

class Animation final : public Component {
  public:
    std::vector<AnimationClipInfo> clips;
    std::string clip;  // the default clip
    bool playAutomatically = true;

    // The state of a clip, or null (with a warning) for an unknown name.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    int StateCount() const { return static_cast<int>(states_.size()); }

    // Plays a clip from its start (the default clip without a name); false for an unknown name.
    bool Play(std::string_view name = {});
    // Fades the clip in and every other playing clip out over `fadeLength` seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Moves one clip's weight to `targetWeight` over `fadeLength` seconds, leaving the others.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void Advance(float dt);

    static void Reflect(TypeBuilder<Animation>& t) {
        t.Field("clips", &Animation::clips)
            .Field("clip", &Animation::clip)
            .Field("playAutomatically", &Animation::playAutomatically);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void BuildStates();
    static void StopState(AnimationState& s);
    std::vector<AnimationState> states_;
};

}  // namespace engine
