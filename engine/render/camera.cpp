/*
 * Computes a camera's matrices, converts points and rays between world, viewport and screen, and
 * renders into the target texture. The conversions combine the projection and view matrices, built
 * afresh from the current fields and transform on each call. Pixel size follows the target
 * texture, so setting another target also changes the aspect and the meaning of screen points. The
 * camera joins the render service in Awake and leaves it in OnDestroy.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/render/render_service.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/transform.h"

namespace engine {

Camera* Camera::main() {
    RenderService* service = RenderService::Current();
    return service ? service->MainCamera() : nullptr;
}

void Camera::Awake() {
    RenderService::Get(GetWorld()).AddCamera(*this);
}

void Camera::OnDestroy() {
    if (auto* service = GetWorld().GetService<RenderService>()) service->RemoveCamera(*this);
}

int Camera::pixelWidth() const {
    if (const RenderTexture* target = targetTexture.Get()) return target->width();
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (const RenderTexture* target = targetTexture.Get()) return target->height();
    return Screen::height();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A target without height gives 1 instead of a division by zero; 1920 x 1080 gives about 1.78.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) return Orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane);
    return Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The scale is fixed at one, so scaling the object does not distort the view.
    Matrix4x4 view = InverseMatrix(TRS(t.Position(), t.Rotation(), Vector3(1.0f)));
    // Turn the third row over: eye space looks down -Z while the camera looks along its +Z.
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    return view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(position, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. Negating eye.z undoes the turned row: 5 units ahead
    // gives 5, and points behind the camera give a negative z.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    const Vector3 v = WorldToViewportPoint(position);
    return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Ray Camera::RayThroughViewport(float x, float y) const {
    const Matrix4x4 toWorld = InverseMatrix(projectionMatrix() * worldToCameraMatrix());
    // The reverse of the mapping in WorldToViewportPoint: 0.75 becomes 0.5.
    const float nx = x * 2.0f - 1.0f;
    const float ny = y * 2.0f - 1.0f;
    auto unproject = [&](float nz) {
        const glm::vec4 p = toWorld * glm::vec4(nx, ny, nz, 1.0f);
        return p.w != 0.0f ? Vector3(p) / p.w : Vector3(p);
    };
    // Unprojecting a point on each of the two planes serves perspective and orthographic views
    // alike, as the ray need not pass through the camera's position.
    const Vector3 nearPoint = unproject(-1.0f);
    const Vector3 farPoint = unproject(1.0f);
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    return RayThroughViewport(position.x, position.y);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    // A target without size maps to 0 instead of dividing by zero.
    return RayThroughViewport(w > 0.0f ? position.x / w : 0.0f, h > 0.0f ? position.y / h : 0.0f);
}

void Camera::Render() {
    RenderTexture* target = targetTexture.Get();
    // The target must be created before it is cleared or drawn to; if that fails, the render is
    // dropped.
    if (!target || !target->Create()) return;
    switch (clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            target->Clear(true, true, backgroundColor);
            break;
        // The colour stays, so this camera draws over what the target already holds.
        case CameraClearFlags::Depth:
            target->Clear(true, false, backgroundColor);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    RenderCameraView(*this, *target);
}

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
    // The combined matrix starts from world space, so the planes are in world space too.
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

}  // namespace engine
