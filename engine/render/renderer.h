#pragma once
// Renderers: the components that make an object visible. `Renderer` is their base: a material and
// a box in the object's space that holds what it draws (`localBounds`), from which `bounds()` gives
// the world box that culling tests use. `MeshRenderer` draws a mesh, `SkinnedMeshRenderer` a
// deformable one with blend-shape weights, `SpriteRenderer` a sprite.

#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer : public Component {
  public:
    Renderer() = default;
    // A copy takes the stored state; it makes its own material instance when it needs one.
    Renderer(const Renderer& other);
    ~Renderer() override;

    // The material the renderer uses; shared with every renderer that names the same one.
    Ref<Material> sharedMaterial;
    // The box around what is drawn, in the object's space (a unit cube by default).
    Bounds localBounds{Vector3(0.0f), Vector3(0.5f)};

    // The renderer's own material: on first access a copy of the shared material (an empty
    // material when there is none) that the renderer owns and uses from then on, so that changing
    // it leaves the shared one alone. Setting `sharedMaterial` to another material later makes the
    // next access copy that one.
    Material* material();
    // The world-space box that holds `localBounds` as the transform places it now.
    Bounds bounds() const;

    static void Reflect(TypeBuilder<Renderer>& t) {
        t.Field("sharedMaterial", &Renderer::sharedMaterial).Field("localBounds", &Renderer::localBounds);
    }

  private:
    std::unique_ptr<Material> instance_;
};

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {
  public:
    // How many blend shapes the mesh has; weights exist for indices 0 to blendShapeCount - 1.
    int blendShapeCount = 0;

    // Weights are kept as set, unclamped (0 to 100 is the usual range, values past it exaggerate
    // the shape). An index outside the mesh's blend shapes logs a warning: the set is ignored and
    // the get reads 0.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("blendShapeCount", &SkinnedMeshRenderer::blendShapeCount)
            .Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
    }

  private:
    bool IndexValid(int index, const char* operation) const;

    std::vector<float> weights_;  // may be shorter than blendShapeCount: missing weights are 0
};

class SpriteRenderer : public Renderer {
  public:
    Ref<Sprite> sprite;
    Color color = Color::White();

    static void Reflect(TypeBuilder<SpriteRenderer>& t) {
        t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
    }
};

}  // namespace engine
