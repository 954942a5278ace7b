#pragma once
// `Utility`: scene and screen helpers of the kit. (The kit's generic containers live in the same
// namespace: translate_dictionary.h, counters.h.)

#include <span>
#include <string>

#include "engine/math/color.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Utility {

// True when the axis "Mouse X" or "Mouse Y" is not 0 this frame.
bool MouseIsMoving();
// Sets the layer of the object and of every descendant; a missing object logs and changes nothing.
void SetLayerOnAllRecursive(engine::SceneObject* obj, int layer);
// seconds -= the unscaled frame time; true while the result is at least 0.
bool UnscaledTimer(float& seconds);
// Minutes and two-digit seconds: 125.7 -> "2:05".
std::string ConvertToTimerString(float timeRemaining);
// Destroys every active object in the loaded scenes.
void DestroyAllObjects();
// Re-parents child under parent without keeping its world placement, then resets its local placement.
void AddChildUI(engine::Transform* parent, engine::Transform* child);
// Sets the colour "_EmissionColor" on the own material instance of the transform's renderer, or
// with setChildren of every renderer in its hierarchy (itself included, inactive ones too).
void SetColor(const engine::Color& color, engine::Transform* transform, bool setChildren);
// A ray from the main camera through the mouse position, up to 3000 units, against the layer "Grid"
// and the named layers; false with no main camera or no hit.
bool RaycastPointerToGrid(engine::RaycastHit& hit, std::span<const std::string> layersToCheck = {});

}  // namespace Utility
