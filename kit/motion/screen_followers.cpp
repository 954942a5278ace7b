/*
 * Orients or places objects from the camera's current state, recomputed each frame. The billboard
 * needs no setup beyond a main camera. The marker must first be marked initialized, by Start or by
 * Initialize, and then projects its target to a screen point and turns that into a position in a
 * way that depends on the canvas's render mode.
 */
#include "kit/motion/screen_followers.h"

#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

void BillBoardBehavior::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform& t = GetTransform();
    const engine::Transform& view = camera->GetTransform();
    if (orientUp) {
        // The direction runs from the object to the camera, so local forward points at the viewer.
        // Taking the camera's up makes the object roll along with it.
        t.SetRotation(engine::LookRotation(engine::Normalized(view.Position() - t.Position()), view.Up()));
    } else {
        t.LookAt(view.Position());
    }
}

// ---- PositionOverObjectBehavior -----------------------------------------------------------------

void PositionOverObjectBehavior::Start() {
    // The target isn't part of this condition because Update checks it on each frame.
    initialized = displayCanvas && displayCamera && objectCamera;
}

void PositionOverObjectBehavior::Initialize(engine::Canvas* canvas, engine::Transform* newTarget,
                                            engine::Vector2 newOffset) {
    if (canvas) displayCanvas = canvas;
    if (!displayCanvas) {
        // The search starts at the parent, so a canvas on this object itself is not considered.
        engine::Transform* parent = GetTransform().Parent();
        if (parent) displayCanvas = parent->GetSceneObject().GetComponentInParent<engine::Canvas>();
    }
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    GetTransform().SetLocalRotation(engine::Identity());
    // This has to come after the canvas is settled, since the canvas's world camera is the first
    // choice. A camera that is already set is kept.
    if (!displayCamera) {
        engine::Canvas* c = displayCanvas.Get();
        if (c && c->worldCamera) {
            displayCamera = c->worldCamera;
        } else {
            displayCamera = engine::Camera::main();
        }
    }
    initialized = true;
    target = newTarget;
    offset = newOffset;
}

void PositionOverObjectBehavior::Update() {
    // Runs before the early return below, so the component is switched off in the very frame the
    // target is gone.
    if (engine::Component* c = disableIfNoTarget.Get()) c->SetEnabled(static_cast<bool>(target));
    engine::Transform* followed = target.Get();
    if (!initialized || !followed) return;

    engine::Canvas* canvas = displayCanvas.Get();
    if (canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceCamera) {
        engine::Camera* camera = objectCamera.Get();
        engine::Transform* parent = GetTransform().Parent();
        engine::RectTransform* parentRect =
            parent ? parent->GetSceneObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!camera || !parentRect) return;
        const engine::Vector3 s = camera->WorldToScreenPoint(followed->Position());
        // The offset is added before the conversion to local space, so it counts in screen pixels:
        // (400, 300) with offset (0, 20) becomes (400, 320).
        const engine::Vector2 screenPoint = engine::Vector2(s.x, s.y) + offset;
        engine::Vector2 local{0.0f, 0.0f};
        // When the point can't be mapped onto the rectangle, the marker keeps its last position.
        if (!engine::ScreenPointToLocalPointInRectangle(*parentRect, screenPoint, local)) return;
        GetTransform().SetPosition(parent->TransformPoint(engine::Vector3(local.x, local.y, 0.0f)));
        return;
    }

    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 s = camera->WorldToScreenPoint(followed->Position());
    // The projected depth s.z is dropped; only the pixel coordinates place the marker.
    GetTransform().SetPosition(engine::Vector3(s.x + offset.x, s.y + offset.y, 0.0f));
}
