#pragma once
// `BreathFire`: lights a particle fire while blend shape 3 of the head's mesh is above 50 and puts
// it out once the weight is below 50, always judged against whether it burns now, so a weight of
// exactly 50 keeps either state. The fire is lit and put out by its object's active flag.

#include "engine/anim/particle_system.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

class BreathFire : public engine::Component {
  public:
    static constexpr int kBlendShape = 3;
    static constexpr float kThreshold = 50.0f;

    engine::Ref<engine::ParticleSystem> fire;

    bool IsFire() const { return m_isFire; }

    static void Reflect(engine::TypeBuilder<BreathFire>& t) { t.Field("fire", &BreathFire::fire); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void SetFire(bool burning);

    bool m_isFire = false;
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
};

}  // namespace Zorbel::SelfieMode
