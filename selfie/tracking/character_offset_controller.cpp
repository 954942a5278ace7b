/*
 * Looks up the offset and scale for the stored layout name and applies them whenever the component
 * is enabled or `UpdateOffsets` is called; a preference changed in between waits for the next such
 * call.
 */
#include "selfie/tracking/character_offset_controller.h"

#include <string>

#include "engine/io/preferences.h"

namespace Zorbel::SelfieMode {

void CharacterOffsetController::UpdateOffsets() {
    const std::string layout = engine::Preferences::GetString("deviceLayout", "standard");
    const engine::Vector3* offset = nullptr;
    float scale = 0.0f;
    if (layout == "standard") {
        offset = &m_standardOffset;
        scale = m_standardScale;
    } else if (layout == "tablet") {
        offset = &m_tabletOffset;
        scale = m_tabletScale;
    } else {
        return;
    }
    // Without a target only the offset is skipped; the scale is still applied.
    if (engine::Transform* target = m_offsetTransform.Get()) target->SetLocalPosition(*offset);
    GetTransform().SetLocalScale(engine::Vector3(scale));
}

}  // namespace Zorbel::SelfieMode
