/*
 * Supplies what renderers compute on demand: a private material, a world-space box and checked
 * access to blend-shape weights. The private material depends on `sharedMaterial` and `instance_`
 * naming the same object once it has been made.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// `instance_` stays empty in the copy, so its first material() call finds no match and clones
// whatever `sharedMaterial` names.
Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterial(other.sharedMaterial), localBounds(other.localBounds) {}

Renderer::~Renderer() = default;

Material* Renderer::material() {
    Material* shared = sharedMaterial.Get();
    if (instance_ && shared == instance_.get()) return instance_.get();
    auto made = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    if (!shared) made->SetName(GetSceneObject().Name() + " (Instance)");
    // The previous instance (if the shared material was changed since) goes, and handles to it
    // read empty.
    instance_ = std::move(made);
    // This makes the test at the top succeed next time. Without it, each call would make a new
    // copy and destroy the one handed out before.
    sharedMaterial.Reset(instance_.get());
    return instance_.get();
}

Bounds Renderer::bounds() const {
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    const Vector3 center = MultiplyPoint(m, localBounds.center);
    // Each world axis reaches as far as the absolute projections of the box's scaled local axes.
    Vector3 extents(0.0f);
    // Turned 45 degrees about z, a unit cube's x and y axes each add about 0.354 to the x extent,
    // giving 0.707.
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column = Vector3(m[axis]) * localBounds.extents[axis];
        extents += Vector3(std::fabs(column.x), std::fabs(column.y), std::fabs(column.z));
    }
    return Bounds{center, extents};
}

bool SkinnedMeshRenderer::IndexValid(int index, const char* operation) const {
    if (index >= 0 && index < blendShapeCount) return true;
    LogWarning("SkinnedMeshRenderer on '{}': {} of blend shape {} ignored; the mesh has {} blend shapes",
               GetSceneObject().Name(), operation, index, blendShapeCount);
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!IndexValid(index, "the get")) return 0.0f;
    return static_cast<std::size_t>(index) < weights_.size() ? weights_[static_cast<std::size_t>(index)]
                                                             : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!IndexValid(index, "the set")) return;
    // Storage grows here to the full count and is not shrunk, so weights beyond a lowered
    // `blendShapeCount` stay stored but out of reach.
    if (weights_.size() < static_cast<std::size_t>(blendShapeCount))
        weights_.resize(static_cast<std::size_t>(blendShapeCount), 0.0f);
    weights_[static_cast<std::size_t>(index)] = weight;
}

}  // namespace engine
