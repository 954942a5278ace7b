/*
 * Leaves its own object inactive after waking and after despawning, so reuse begins switched off.
 */
#include "gameplay/status/enabled_by_status.h"

#include "engine/scene/scene_object.h"

namespace Zorbel::Gameplay {

void EnabledByStatus::Awake() {
    GetSceneObject().SetActive(false);
}

void EnabledByStatus::OnDespawned() {
    GetSceneObject().SetActive(false);
}

}  // namespace Zorbel::Gameplay
