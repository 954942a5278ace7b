/*
 * Keeps the tracker's bindings in step with the roster's current head. Awake builds a lookup from
 * head to binding asset, and OnCharacterChanged reads it and writes the result into the tracker.
 * Start runs that handler once, so the head already chosen is bound without waiting for a change.
 */
#include "selfie/tracking/face_tracker_binder.h"

#include "engine/core/log.h"
#include "selfie/heads/character_manager.h"
#include "selfie/heads/head_slots.h"

namespace Zorbel::SelfieMode {

void FaceTrackerBinder::Awake() {
    m_tracker.Reset(GetComponent<FaceTracker>());
    if (!m_tracker)
        engine::LogWarning("FaceTrackerBinder on '{}': no FaceTracker on the object",
                           GetSceneObject().Name());
    m_selfieModeHeadToBindData.clear();
    ForEachHeadSlot(m_characterBindData, "FaceTrackerBinder", "m_characterBindData",
                    [&](SelfieModeHeads head, const engine::AssetRef<CharacterBindData>& data) {
                        // Empty slots stay out of the map, so a head with no asset and an unknown
                        // head look the same later.
                        if (data) m_selfieModeHeadToBindData.emplace(head, data);
                    });
}

void FaceTrackerBinder::OnEnable() {
    if (CharacterManager* roster = CharacterManager::Instance())
        roster->OnCharacterChanged().AddListener<&FaceTrackerBinder::OnCharacterChanged>(this);
}

void FaceTrackerBinder::Start() {
    CharacterManager* roster = CharacterManager::Instance();
    if (!roster || roster->AvailableSelfieModeHeads().empty()) return;
    const SelfieModeHeads current = roster->CurrentSelfieModeHead();
    OnCharacterChanged(current, current);
}

void FaceTrackerBinder::OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads) {
    FaceTracker* tracker = m_tracker.Get();
    if (!tracker) return;
    auto it = m_selfieModeHeadToBindData.find(current);
    // A head without bindings clears the tracker's, so the previous head's do not stay in use.
    tracker->characterBindData.Reset(it == m_selfieModeHeadToBindData.end() ? nullptr : it->second.Get());
}

}  // namespace Zorbel::SelfieMode
