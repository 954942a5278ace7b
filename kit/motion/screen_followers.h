#pragma once
// Components that follow a camera or a screen point: a billboard facing the main camera and a UI
// marker that sits over a 3D object on screen. Without their camera or target they leave the object
// as it is that frame.

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "engine/ui/canvas.h"

// Each frame, facing the main camera: with `orientUp` the rotation looks along the direction to the
// camera with the camera's up; without it the object looks at the camera with the world up.
class BillBoardBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<BillBoardBehavior>& t) {
        t.Field("orientUp", &BillBoardBehavior::orientUp);
    }
    bool orientUp = true;

  protected:
    void Update() override;
};

// Places its UI object over `target` on screen, shifted by `offset` pixels.
//
// Start sets `initialized` when the display canvas and both cameras are set; `Initialize` fills in
// what is missing. Each frame `disableIfNoTarget` (when set) is enabled exactly while there is a
// target; then, initialised and with a target:
// - under a screen-space-camera canvas, `objectCamera`'s screen point of the target (plus
//   `offset`) is taken into the local space of the parent rectangle, and the object is put at that
//   local point through the parent's transform (whatever the parent is, canvas or not);
// - otherwise the main camera's screen point (plus `offset`) becomes the position, z 0.
class PositionOverObjectBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PositionOverObjectBehavior>& t) {
        t.Field("displayCamera", &PositionOverObjectBehavior::displayCamera)
            .Field("displayCanvas", &PositionOverObjectBehavior::displayCanvas)
            .Field("objectCamera", &PositionOverObjectBehavior::objectCamera)
            .Field("target", &PositionOverObjectBehavior::target)
            .Field("offset", &PositionOverObjectBehavior::offset)
            .Field("initialized", &PositionOverObjectBehavior::initialized)
            .Field("disableIfNoTarget", &PositionOverObjectBehavior::disableIfNoTarget);
    }

    // `canvas` (when given) becomes the display canvas, else the nearest canvas above is taken;
    // the local scale becomes 1 and the local rotation the identity; a missing display camera
    // becomes the canvas's world camera, or the main camera; then `target` and `offset` are stored.
    void Initialize(engine::Canvas* canvas, engine::Transform* newTarget, engine::Vector2 newOffset);

    engine::Ref<engine::Camera> displayCamera;
    engine::Ref<engine::Canvas> displayCanvas;
    engine::Ref<engine::Camera> objectCamera;
    engine::TransformRef target;
    engine::Vector2 offset{0.0f, 0.0f};
    bool initialized = false;
    engine::Ref<engine::Component> disableIfNoTarget;

  protected:
    void Start() override;
    void Update() override;
};
