/*
 * Guards the line's list of points: single reads and writes first pass IndexValid, which logs and
 * refuses a bad index, while resizing and replacing the list need no index.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // The clamp comes before the cast, since -1 as an unsigned size would be enormous. Shrinking
    // drops points from the end.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3(0.0f));
}

bool LineRenderer::IndexValid(int index, const char* operation) const {
    if (index >= 0 && index < positionCount()) return true;
    LogWarning("LineRenderer on '{}': {} of point {} ignored; the line has {} points",
               GetSceneObject().Name(), operation, index, positionCount());
    return false;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (!IndexValid(index, "the get")) return Vector3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (!IndexValid(index, "the set")) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

}  // namespace engine
