#include "selfie/effects/breath_fire.h"

namespace Zorbel::SelfieMode {

void BreathFire::Awake() {
    m_isFire = false;
    m_skinnedMeshRenderer.Reset(GetComponent<engine::SkinnedMeshRenderer>());
}

void BreathFire::Update() {
    const engine::SkinnedMeshRenderer* mesh = m_skinnedMeshRenderer.Get();
    if (!mesh) return;
    const float weight = mesh->GetBlendShapeWeight(kBlendShape);
    if (!m_isFire && weight > kThreshold) {
        SetFire(true);
    } else if (m_isFire && weight < kThreshold) {
        SetFire(false);
    }
}

// Without a fire the step is skipped and the state stays, so a fire set later starts from it.
void BreathFire::SetFire(bool burning) {
    engine::ParticleSystem* particles = fire.Get();
    if (!particles) return;
    particles->GetSceneObject().SetActive(burning);
    m_isFire = burning;
}

}  // namespace Zorbel::SelfieMode
