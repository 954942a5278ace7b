/*
 * Checks the camera's conversions between world, viewport and screen space, its matrices, its
 * frustum planes and the choice of the main camera. The projection tests build cameras on a
 * texture of known size, so that expected points can be worked out by hand. A shared helper
 * projects each point and then casts rays back through the result, which makes the two directions
 * check each other. Frustum planes are derived both from a camera and from a plain matrix, and
 * must agree on which boxes are visible. The main camera test uses a world of its own.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/geometry.h"
#include "engine/scene/transform.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::RenderTexture;
using engine::Vector3;
using engine::testing::TestWorld;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    if (engine::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// A camera whose target is a 200 x 100 texture, so that its pixel size and aspect (2) are fixed.
class CameraProjectionTest : public ::testing::Test {
  protected:
    Camera& MakeCamera(const Vector3& position, const engine::Quaternion& rotation) {
        engine::SceneObject& object = world.CreateObject("Camera");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        Camera& camera = object.AddComponent<Camera>();
        // The camera refers to the fixture's texture, so a later change to that texture's size
        // also changes the camera's aspect.
        camera.targetTexture.Reset(&target);
        return camera;
    }

    TestWorld world;
    RenderTexture target{200, 100, 24};
};

struct PointCase {
    const char* name;
    Vector3 world;
    Vector3 viewport;
};

// Takes a viewport point as x and y from 0 to 1 across the view, with z as the distance in front
// of the camera. Values outside 0 to 1 are valid and mean that the point is out of view.
void ExpectPointsAndRays(const Camera& camera, const std::vector<PointCase>& cases) {
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(camera.WorldToViewportPoint(c.world), c.viewport));
        // Scales by the fixture's 200 x 100 pixels while z stays a distance. Viewport (0.25, 0.25,
        // 10) becomes screen (50, 25, 10).
        const Vector3 screen(c.viewport.x * 200.0f, c.viewport.y * 100.0f, c.viewport.z);
        EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.world), screen, 2e-2f));

        // Both rays start on the near plane and pass through the world point, forwards.
        for (const engine::Ray& ray :
             {camera.ViewportPointToRay(c.viewport), camera.ScreenPointToRay(screen)}) {
            EXPECT_NEAR(camera.WorldToViewportPoint(ray.origin).z, camera.nearClipPlane, 1e-3f);
            // With a direction of unit length, the dot product is how far along the ray the world
            // point lies. GetPoint at that length gives the point of the ray closest to it, which
            // must be the world point itself.
            const float along = engine::Dot(c.world - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_TRUE(Near(ray.GetPoint(along), c.world, 2e-3f));
        }
    }
}

TEST_F(CameraProjectionTest, PerspectivePointsAndRaysBack) {
    // Field of view 90: at distance d the view reaches d up and down and 2d left and right.
    Camera& camera = MakeCamera(Vector3(0.0f), engine::Identity());
    camera.fieldOfView = 90.0f;
    // At distance 10 the view is 40 wide and 20 high. The lower left point (-10, -5) therefore
    // lands at 0.5 - 10/40 = 0.25 and 0.5 - 5/20 = 0.25.
    ExpectPointsAndRays(camera, {
                                    {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
                                    {"top right corner", {20, 10, 10}, {1, 1, 10}},
                                    {"lower left", {-10, -5, 10}, {0.25f, 0.25f, 10}},
                                    {"top edge, nearer", {0, 5, 5}, {0.5f, 1, 5}},
                                    {"outside, to the right", {40, 0, 10}, {1.5f, 0.5f, 10}},
                                });

    // Turned to look along +X from (0, 0, -10): its right is -Z.
    Camera& turned = MakeCamera(Vector3(0, 0, -10), engine::Euler(0, 90, 0));
    turned.fieldOfView = 90.0f;
    // The point (10, 0, -30) is 10 ahead and 20 towards -Z, which is the full half width at that
    // distance, so its viewport x is 1.
    ExpectPointsAndRays(turned, {
                                    {"ahead", {10, 0, -10}, {0.5f, 0.5f, 10}},
                                    {"up", {10, 10, -10}, {0.5f, 1, 10}},
                                    {"right", {10, 0, -30}, {1, 0.5f, 10}},
                                });
}

TEST_F(CameraProjectionTest, OrthographicPointsAndRaysBack) {
    // Size 5 at aspect 2: 5 up and down, 10 left and right, whatever the distance.
    Camera& camera = MakeCamera(Vector3(0, 0, -10), engine::Identity());
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    // The camera stands at z = -10, so a world z of 20 is a distance of 30. The corner stays at
    // (10, 5) there, where a perspective view would have widened.
    ExpectPointsAndRays(camera, {
                                    {"centre", {0, 0, 0}, {0.5f, 0.5f, 10}},
                                    {"top right, far", {10, 5, 20}, {1, 1, 30}},
                                    {"lower left", {-5, -2.5f, 0}, {0.25f, 0.25f, 10}},
                                });
    // Every ray runs along the view.
    EXPECT_TRUE(Near(camera.ViewportPointToRay(Vector3(0.1f, 0.9f, 0)).direction, Vector3(0, 0, 1), 1e-5f));
}

TEST_F(CameraProjectionTest, WorldToCameraLooksDownMinusZAndProjectionIsGlStyle) {
    Camera& camera = MakeCamera(Vector3(1, 2, 3), engine::Identity());
    camera.fieldOfView = 90.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 11.0f;
    // The point is 5 in front of the camera along world +Z, and becomes z = -5 in camera space
    // because the view matrix flips that axis.
    EXPECT_TRUE(
        Near(engine::MultiplyPoint(camera.worldToCameraMatrix(), Vector3(1, 2, 8)), Vector3(0, 0, -5)));
    const engine::Matrix4x4 p = camera.projectionMatrix();
    // Near and far planes map to clip depths -1 and 1.
    EXPECT_NEAR(engine::MultiplyPoint(p, Vector3(0, 0, -1)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(engine::MultiplyPoint(p, Vector3(0, 0, -11)).z, 1.0f, 1e-5f);
    // On the near plane at distance 1, a field of view of 90 reaches 1 up and 2 to the right at
    // aspect 2, so this point is the top right corner of clip space.
    EXPECT_TRUE(Near(engine::MultiplyPoint(p, Vector3(2, 1, -1)), Vector3(1, 1, -1)));
}

TEST_F(CameraProjectionTest, FrustumPlanesAgainstBoxes) {
    // Field of view 90 at aspect 1: at distance d the view reaches d each way; near 1, far 100.
    target.SetSize(100, 100);
    Camera& camera = MakeCamera(Vector3(0.0f), engine::Identity());
    camera.fieldOfView = 90.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 100.0f;
    const auto planes = engine::CalculateFrustumPlanes(camera);
    // Inward, unit normals: distances are true distances.
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3(0, 0, 10)), 9.0f, 1e-3f) << "near";
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3(0, 0, 10)), 90.0f, 1e-2f) << "far";
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3(0, 0, 10)), 10.0f / std::sqrt(2.0f), 1e-3f) << "left";

    // The same frustum from a perspective matrix times the view, as code that is not a camera builds it.
    const auto fromMatrix = engine::CalculateFrustumPlanes(engine::Perspective(90.0f, 1.0f, 1.0f, 100.0f) *
                                                           camera.worldToCameraMatrix());
    struct BoxCase {
        const char* name;
        Bounds box;
        bool visible;
    };
    // A box counts as visible when some part of it reaches inside, even if its centre does not.
    // The one at x = -10.5 has its centre just past the left edge, which is at -10 for depth 10.
    // The surrounding box has no corner inside the frustum and must still pass.
    const BoxCase cases[] = {
        {"inside", {{0, 0, 10}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -10}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 200}, {1, 1, 1}}, false},
        {"left of the view", {{-50, 0, 10}, {1, 1, 1}}, false},
        {"above the view", {{0, 30, 10}, {1, 1, 1}}, false},
        {"between camera and near plane", {{0, 0, 0.4f}, {0.1f, 0.1f, 0.1f}}, false},
        {"straddling the left edge", {{-10.5f, 0, 10}, {1, 1, 1}}, true},
        {"straddling the near plane", {{0, 0, 1}, {0.5f, 0.5f, 0.5f}}, true},
        {"straddling the far plane", {{0, 0, 100}, {5, 5, 5}}, true},
        {"around the whole frustum", {{0, 0, 0}, {1000, 1000, 1000}}, true},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(engine::TestPlanesAABB(planes, c.box), c.visible) << c.name;
        EXPECT_EQ(engine::TestPlanesAABB(fromMatrix, c.box), c.visible) << c.name << " (from the matrix)";
    }
}

TEST(CameraMainTest, IsTheFirstEnabledCameraTaggedMainCamera) {
    TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);

    auto make = [&](const char* name, const char* tag) -> Camera& {
        engine::SceneObject& object = world.CreateObject(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    };
    make("untagged", "Untagged");
    Camera& disabled = make("disabled", Camera::kMainCameraTag);
    disabled.SetEnabled(false);
    Camera& inactive = make("inactive", Camera::kMainCameraTag);
    inactive.GetSceneObject().SetActive(false);
    Camera& first = make("first", Camera::kMainCameraTag);
    Camera& second = make("second", Camera::kMainCameraTag);

    // Three cameras awoke earlier but are passed over: one lacks the tag, one is disabled and one
    // is on an inactive object.
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &disabled) << "awake order, not enable order";
    // One camera is destroyed as a component and the other together with its object. Of those
    // left, first is disabled, inactive is on an inactive object and the last is untagged, so none
    // qualifies.
    engine::DestroyImmediate(&disabled);
    engine::DestroyImmediate(&second.GetSceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
