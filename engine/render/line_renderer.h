#pragma once
// `LineRenderer`: a line through a list of points (world space, or the object's space without
// `useWorldSpace`), with a width at its start and at its end.

#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin; a negative count is taken as 0.
    void SetPositionCount(int count);
    // An index outside the points logs a warning: the set is ignored, the get reads zero.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    // Replaces every point (the count becomes the list's).
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& GetPositions() const { return positions_; }

    static void Reflect(TypeBuilder<LineRenderer>& t) {
        t.Field("positions", &LineRenderer::positions_)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    }

  private:
    bool IndexValid(int index, const char* operation) const;

    std::vector<Vector3> positions_;
};

}  // namespace engine
