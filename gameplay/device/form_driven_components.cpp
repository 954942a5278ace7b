/*
 * Lets components follow the Prismex on the player object. The clip player checks the last
 * transformation once, in Start, while EnableObjectIfAlien applies the current form in Start and
 * then listens for changes until it is destroyed.
 */
#include "gameplay/device/form_driven_components.h"

#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::Gameplay {

Prismex* FindPlayerPrismex(engine::World& world) {
    engine::SceneObject* player = world.FindWithTag("MainCamera");
    return player ? player->GetComponent<Prismex>() : nullptr;
}

void PlayRandomClipOnTransformationOutcome::Start() {
    Prismex* device = FindPlayerPrismex(GetWorld());
    if (!device || device->WasLastTransformationSuccessful() != m_playOnSuccess) return;
    // At 1 the clip is never skipped here; at 0.25 about one start in four passes.
    if (engine::Random::Value() > m_probabilityClipWillPlay) return;
    if (auto* player = GetComponent<Utils::PlayRandomClip>()) player->PlayFromArray(m_clipsToPlay);
}

}  // namespace Zorbel::Gameplay

namespace Zorbel::Utils {

void EnableObjectIfAlien::Awake() {
    // Cached before Start, whose direct call to OnAlienChanged already needs it.
    m_alienFormInfo.Reset(GetComponent<Gameplay::AlienFormInfo>());
}

void EnableObjectIfAlien::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    m_prismex.Reset(device);
    // Sets the object's state for the form already active, which the subscription alone would miss
    // until the next change.
    OnAlienChanged(device->CurrentAlienObject(), nullptr);
    device->OnAlienChanged.AddListener(this, &EnableObjectIfAlien::OnAlienChanged);
}

void EnableObjectIfAlien::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &EnableObjectIfAlien::OnAlienChanged);
}

void EnableObjectIfAlien::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    auto* currentInfo = current ? current->GetComponent<Gameplay::AlienFormInfo>() : nullptr;
    Gameplay::AlienFormInfo* ownInfo = m_alienFormInfo.Get();
    engine::SceneObject* target = m_object.Get();
    // With no current form object, or one without AlienFormInfo, the target keeps its present
    // active state.
    if (!currentInfo || !ownInfo || !target) return;
    target->SetActive(currentInfo->Type() == ownInfo->Type());
}

}  // namespace Zorbel::Utils
