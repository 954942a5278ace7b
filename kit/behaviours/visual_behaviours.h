#pragma once
// Drop-in visual effects: colour flicker on a material or a UI graphic, a 3D text with a fading
// trail, a random material hue, and texture scrollers.
//
// References the scene data is expected to fill (the renderer, a colour array of at least two
// entries, the text mesh) are checked: when one is missing the component logs one error and skips
// the step that needs it.

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/ranges/min_max.h"

// Swings its renderer's material colour between `c[0]` and `c[1]` at `flickerRate` sweeps per
// second; with `proximityFlicker` the rate rises from its minimum at `proximityTriggerDistance` (and
// beyond) to its maximum at distance 0 from `proximityTarget`.
class FlickerBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FlickerBehavior>& t) {
        t.Field("c", &FlickerBehavior::c)
            .Field("flickerRate", &FlickerBehavior::flickerRate)
            .Field("t", &FlickerBehavior::t)
            .Field("change", &FlickerBehavior::change)
            .Field("targetRenderer", &FlickerBehavior::targetRenderer)
            .Field("proximityFlicker", &FlickerBehavior::proximityFlicker)
            .Field("proximityTriggerDistance", &FlickerBehavior::proximityTriggerDistance)
            .Field("proximityTarget", &FlickerBehavior::proximityTarget)
            .Field("proximity", &FlickerBehavior::proximity);
    }

    std::vector<engine::Color> c;
    MinMaxFloat flickerRate{0.1f, 20.0f, 1.0f};
    float t = 0.0f;
    bool change = false;
    engine::Ref<engine::Renderer> targetRenderer;
    bool proximityFlicker = false;
    float proximityTriggerDistance = 10.0f;
    engine::Ref<engine::SceneObject> proximityTarget;
    float proximity = 0.0f;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool reported_ = false;
};

// Swings an image's and a text's colour between `c[0]` and `c[1]` on unscaled time (it goes on in a
// paused game). With `alphaOnly` both entries take the image's colour and keep their alpha.
// Enabling or disabling it does the same to `subFlickers`.
class FlickerBehaviorUI : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FlickerBehaviorUI>& t) {
        t.Field("c", &FlickerBehaviorUI::c)
            .Field("image", &FlickerBehaviorUI::image)
            .Field("text", &FlickerBehaviorUI::text)
            .Field("flickerRate", &FlickerBehaviorUI::flickerRate)
            .Field("maxFlickerRate", &FlickerBehaviorUI::maxFlickerRate)
            .Field("t", &FlickerBehaviorUI::t)
            .Field("decreasingState", &FlickerBehaviorUI::decreasingState)
            .Field("subFlickers", &FlickerBehaviorUI::subFlickers)
            .Field("alphaOnly", &FlickerBehaviorUI::alphaOnly)
            .Method("ResetImageColor", &FlickerBehaviorUI::ResetImageColor);
    }

    std::vector<engine::Color> c;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    float flickerRate = 1.0f;
    float maxFlickerRate = 10.0f;
    MinMaxFloat t{0.0f, 1.0f, 0.0f};
    bool decreasingState = false;
    std::vector<engine::Ref<FlickerBehaviorUI>> subFlickers;
    bool alphaOnly = false;

    // Shows `c[index]` on the image (an index outside `c` does nothing) and resets the sub-flickers
    // to their first colour.
    void ResetImageColor(int index);

  protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EnableSubFlickers(bool enabled);
    bool reported_ = false;
    bool resetting_ = false;  // a sub-flicker list that leads back here stops the reset
};

// A 3D text that fades in with a trail of `trailCount` jittered copies fading out. The text mesh
// must sit below this component's object, not on it: a copy of the text's object would carry this
// component too and copy itself again, so that case logs an error and makes no trail.
class JitterTextBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<JitterTextBehavior>& t) {
        t.Field("trailCount", &JitterTextBehavior::trailCount)
            .Field("textAlpha", &JitterTextBehavior::textAlpha)
            .Field("textMesh", &JitterTextBehavior::textMesh)
            .Field("trail", &JitterTextBehavior::trail)
            .Field("fadeIn", &JitterTextBehavior::fadeIn);
    }

    int trailCount = 5;
    float textAlpha = 0.0f;
    engine::Ref<engine::TextMesh> textMesh;
    std::vector<engine::Ref<engine::TextMesh>> trail;
    bool fadeIn = true;

  protected:
    void Start() override;
    void Update() override;
};

// Gives its renderer's material a random hue of fixed saturation, brightness and alpha, once after
// `colorGenerationRate` seconds or, when `continuous`, at once and then every `colorGenerationRate`
// seconds (a rate of 0 or less colours it once, with an error).
class RandomMaterialHue : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RandomMaterialHue>& t) {
        t.Field("saturation", &RandomMaterialHue::saturation)
            .Field("brightness", &RandomMaterialHue::brightness)
            .Field("alpha", &RandomMaterialHue::alpha)
            .Field("colorGenerationRate", &RandomMaterialHue::colorGenerationRate)
            .Field("continuous", &RandomMaterialHue::continuous)
            .Method("GenerateNewColor", &RandomMaterialHue::GenerateNewColor);
    }

    float saturation = 1.0f;
    float brightness = 1.0f;
    float alpha = 1.0f;
    float colorGenerationRate = 1.0f;
    bool continuous = false;

    void GenerateNewColor();

  protected:
    void Start() override;

  private:
    bool reported_ = false;
};

namespace TorqFramework {

// Moves its renderer's main texture offset by `scrollSpeed` per second (of unscaled time when
// `unscaledTime`).
class ScrollTexture : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScrollTexture>& t) {
        t.Field("scrollSpeed", &ScrollTexture::scrollSpeed)
            .Field("mat", &ScrollTexture::mat)
            .Field("unscaledTime", &ScrollTexture::unscaledTime);
    }

    engine::Vector2 scrollSpeed{1.0f, 1.0f};
    engine::Ref<engine::Material> mat;
    bool unscaledTime = false;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace TorqFramework

// Sets its renderer's main texture offset to game time × (`_SpeedX`, `_SpeedY`).
class ScrollUVSimple : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScrollUVSimple>& t) {
        t.Field("_target", &ScrollUVSimple::_target)
            .Field("_SpeedX", &ScrollUVSimple::_SpeedX)
            .Field("_SpeedY", &ScrollUVSimple::_SpeedY)
            .Field("_renderer", &ScrollUVSimple::_renderer);
    }

    engine::Ref<engine::Material> _target;  // kept for scene data; the renderer's material scrolls
    float _SpeedX = 0.0f;
    float _SpeedY = 0.0f;
    engine::Ref<engine::Renderer> _renderer;

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool reported_ = false;
};

// As ScrollUVSimple, and the "_BumpMap" offset follows the main one.
class ScrollNormalSimple : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScrollNormalSimple>& t) {
        t.Field("_target", &ScrollNormalSimple::_target)
            .Field("_SpeedX", &ScrollNormalSimple::_SpeedX)
            .Field("_SpeedY", &ScrollNormalSimple::_SpeedY)
            .Field("_renderer", &ScrollNormalSimple::_renderer);
    }

    engine::Ref<engine::Material> _target;  // kept for scene data; the renderer's material scrolls
    float _SpeedX = 0.0f;
    float _SpeedY = 0.0f;
    engine::Ref<engine::Renderer> _renderer;

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool reported_ = false;
};

// Scrolls a shared material's main texture (every renderer using it); resets the offset to (0, 0)
// when destroyed.
class ScrollUVShared : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScrollUVShared>& t) {
        t.Field("_target", &ScrollUVShared::_target)
            .Field("_SpeedX", &ScrollUVShared::_SpeedX)
            .Field("_SpeedY", &ScrollUVShared::_SpeedY);
    }

    engine::Ref<engine::Material> _target;
    float _SpeedX = 0.0f;
    float _SpeedY = 0.0f;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    bool reported_ = false;
};
