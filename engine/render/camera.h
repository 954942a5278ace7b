#pragma once
// `Camera`: a view of the scene from its object, looking along the object's forward (+Z) axis,
// with +Y up. Screen points are pixels of the target (the target texture, else the screen) from
// the bottom left; viewport points run from (0, 0) at the bottom left to (1, 1) at the top right;
// the z of both is the distance in front of the camera along its forward axis.
//
// `Render()` renders at once into the target texture set at that moment, also when the camera is
// disabled, so a caller can set a target, render, read back and restore within one call. A render
// clears the target as the clear flags say, draws the scene (software_renderer.h) and runs the
// camera's enabled image effects in component order. The render phase of the frame renders the enabled
// cameras that have a target texture (see render_service.h).

#include <array>
#include <cstdint>

#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/geometry.h"
#include "engine/render/textures/render_texture.h"
#include "engine/scene/component.h"

namespace engine {

// What a render clears first. Without a sky, Skybox clears to the background colour too.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    float depth = 0.0f;                       // cameras with a lower depth render first
    Ref<RenderTexture> targetTexture;

    // The current world's first enabled camera (on an active object) tagged "MainCamera", or null.
    static Camera* main();

    // The size of the target in pixels: the target texture's, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    // World to eye space: the inverse of the object's unscaled pose, with Z turned over so that the
    // camera looks down eye-space -Z.
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // Rays from the near plane through a point (its z is ignored).
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Renders now (see the top of this file). Without a target texture there is nothing to render
    // into headless, and the call does nothing.
    void Render();

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("depth", &Camera::depth)
            .Field("targetTexture", &Camera::targetTexture)
            .Method("Render", &Camera::Render);
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Ray RayThroughViewport(float x, float y) const;
};

// The planes of the camera's view frustum (see geometry.h for their order).
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);

}  // namespace engine
