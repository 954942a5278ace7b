#pragma once
// `TransformEffect`: the transformation show that brings the current head in: a full-screen overlay,
// a starburst that swells and fades, comets and rays flying out from a spawn point, and the head
// materialising through its dissolve material. The show is a fixed timeline in which every wait is
// a delayed empty tween sequence, so it runs on the tween clock (each link may add one frame):
//
//     0      allowEffects := false
//     2      overlay shown
//     2.1    starburst fades in and grows to 12 over starburstInSpeed
//     peak   starburst fades out; comet and ray spawners run while cometTimer < 3
//     2 + dissolveDelay                 the head's "_DissolveAmount" (and the classic Pyrant
//                                       sprite's "_Cutoff") tween to 0 over dissolveDuration
//     2 + dissolveDelay + dissolveDuration        allowEffects := true
//     2.1 + dissolveDelay + dissolveDuration      closing burst; the overlay hides 0.3 s later
//
// Nothing in the game starts the show: scene graphs, animation events and controls call
// `InitializeCharacter`, `StartSequence`, `ResetCharacter`, `Reset` and `Cleanup` by name. The
// dissolve values go to the renderers' shared materials; when the effect is destroyed it sets them
// back to 0 on the materials it changed, so a show cut short leaves no head hidden.

#include <functional>

#include "engine/content/template.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Zorbel::SelfieMode {

class TransformEffect : public engine::Component {
  public:
    static constexpr const char* kTweenId = "transformationEffect";
    static constexpr const char* kDissolveProperty = "_DissolveAmount";
    static constexpr const char* kCutoffProperty = "_Cutoff";

    engine::Ref<engine::CanvasGroup> transformCG;
    engine::Ref<engine::RectTransform> scrollBackgroundRT;  // kept for scene data; the show does not use it
    engine::Ref<engine::SceneObject> starburst;
    engine::Ref<engine::CanvasGroup> starburstCG;
    engine::Ref<engine::RectTransform> starburstRT;
    engine::TemplateRef<> cometTemplate;
    engine::TemplateRef<> rayTemplate;
    engine::TransformRef spawnPoint;
    float cometTimer = 0.0f;
    engine::Vector3 scaleCache{0.0f};
    float dissolveDuration = 1.0f;
    float dissolveDelay = 2.0f;
    float starburstInSpeed = 0.5f;
    engine::Ref<engine::SkinnedMeshRenderer> characterSkinnedMeshRenderer;
    engine::Ref<engine::SpriteRenderer> characterSpriteRenderer;
    engine::Ref<engine::SceneObject> character;
    bool allowEffects = true;

    void InitializeCharacter();
    void ResetCharacter();
    void StartSequence();
    void Reset();
    void Cleanup() { Reset(); }
    static void ToggleCanvasGroup(engine::CanvasGroup& group, bool state);
    engine::Routine SpawnComets();
    engine::Routine SpawnRays();

    static void Reflect(engine::TypeBuilder<TransformEffect>& t) {
        t.Field("transformCG", &TransformEffect::transformCG)
            .Field("scrollBackgroundRT", &TransformEffect::scrollBackgroundRT)
            .Field("starburst", &TransformEffect::starburst)
            .Field("cometTemplate", &TransformEffect::cometTemplate)
            .Field("rayTemplate", &TransformEffect::rayTemplate)
            .Field("spawnPoint", &TransformEffect::spawnPoint)
            .Field("dissolveDuration", &TransformEffect::dissolveDuration)
            .Field("dissolveDelay", &TransformEffect::dissolveDelay)
            .Field("starburstInSpeed", &TransformEffect::starburstInSpeed)
            .Method("InitializeCharacter", &TransformEffect::InitializeCharacter)
            .Method("ResetCharacter", &TransformEffect::ResetCharacter)
            .Method("StartSequence", &TransformEffect::StartSequence)
            .Method("Reset", &TransformEffect::Reset)
            .Method("Cleanup", &TransformEffect::Cleanup);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // A delayed empty sequence of the show that runs `next` when it completes (not after this
    // component is destroyed).
    void After(float seconds, std::function<void()> next);
    void ShowOverlay();
    void StartStarburst();
    void StarburstPeak();
    void Dissolve();
    void ClosingBurst();
    // A tween of a material float from its current value to `end`, with the show's id.
    void TweenMaterialFloat(engine::Material& material, const char* property, float end, float duration);
    void SetMaterialFloat(engine::Material* material, const char* property, float value);
    engine::Transform* StarburstTransform() const;
    engine::Routine Spawn(engine::TemplateRef<> templ, float minWait, float maxWait, bool comets);

    // The materials this effect has written, set back to 0 when it is destroyed.
    engine::Ref<engine::Material> m_dissolvedMaterial;
    engine::Ref<engine::Material> m_cutoffMaterial;
};

}  // namespace Zorbel::SelfieMode
