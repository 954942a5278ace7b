// The kit's helpers that reach renderers and the main camera: the emission colour on material
// instances, and the pointer ray against the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/textures/render_texture.h"
#include "engine/testing/test_world.h"
#include "kit/utility/utility.h"

namespace {

using engine::Color;
using engine::Vector3;

TEST(KitSetColor, ChangesTheEmissionOfOwnInstancesOnlyWhereAsked) {
    engine::testing::TestWorld world;
    engine::Material shared;
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& child = world.CreateObject("child", &root.GetTransform());
    engine::SceneObject& hidden = world.CreateObject("hidden", &child.GetTransform(), /*active=*/false);
    std::vector<engine::Renderer*> renderers;
    for (engine::SceneObject* o : {&root, &child, &hidden}) {
        auto& r = o->AddComponent<engine::MeshRenderer>();
        r.sharedMaterial.Reset(&shared);
        renderers.push_back(&r);
    }
    const Color red(1, 0, 0, 1);
    const Color blue(0, 0, 1, 1);

    Utility::SetColor(red, &root.GetTransform(), /*setChildren=*/false);
    EXPECT_EQ(renderers[0]->material()->GetColor("_EmissionColor"), red);
    EXPECT_NE(renderers[1]->material()->GetColor("_EmissionColor"), red);
    EXPECT_NE(shared.GetColor("_EmissionColor"), red);  // the shared material is left alone

    Utility::SetColor(blue, &root.GetTransform(), /*setChildren=*/true);
    for (engine::Renderer* r : renderers) EXPECT_EQ(r->material()->GetColor("_EmissionColor"), blue);
    EXPECT_NE(shared.GetColor("_EmissionColor"), blue);

    Utility::SetColor(red, nullptr, true);  // nothing to colour: no crash
}

TEST(KitRaycastPointerToGrid, HitsTheGridAndTheNamedLayersOnly) {
    engine::testing::TestWorld world;
    constexpr int kGrid = 8;
    constexpr int kProps = 9;
    engine::ProjectSettings project;
    project.layers[kGrid] = "Grid";
    project.layers[kProps] = "Props";
    engine::Content::Get(world).SetSettings(project);

    engine::RaycastHit hit;
    EXPECT_FALSE(Utility::RaycastPointerToGrid(hit));  // no main camera yet

    engine::RenderTexture target(200, 100, 24);
    engine::SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.AddComponent<engine::Camera>().targetTexture.Reset(&target);

    // A prop in front of the grid, both straight ahead of the camera.
    engine::SceneObject& prop = world.CreateObject("prop");
    prop.GetTransform().SetPosition(Vector3(0, 0, 10));
    prop.SetLayer(kProps);
    prop.AddComponent<engine::BoxCollider>();
    engine::SceneObject& grid = world.CreateObject("grid");
    grid.GetTransform().SetPosition(Vector3(0, 0, 20));
    grid.SetLayer(kGrid);
    grid.AddComponent<engine::BoxCollider>();

    engine::InputSystem::Get(world).MoveMouse(engine::Vector2(100, 50));  // the middle of the view
    world.Step();

    ASSERT_TRUE(Utility::RaycastPointerToGrid(hit));
    EXPECT_EQ(hit.collider->GetSceneObjectPtr(), &grid);  // the prop's layer is not asked for

    const std::vector<std::string> props = {"Props"};
    ASSERT_TRUE(Utility::RaycastPointerToGrid(hit, props));
    EXPECT_EQ(hit.collider->GetSceneObjectPtr(), &prop);

    engine::InputSystem::Get(world).MoveMouse(engine::Vector2(0, 0));  // a corner: nothing there
    world.Step();
    EXPECT_FALSE(Utility::RaycastPointerToGrid(hit));
}

}  // namespace
