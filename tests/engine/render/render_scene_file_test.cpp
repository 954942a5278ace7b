/*
 * Loads scenes from JSON held in memory and checks that their references come out as live, shared
 * objects. The fixture registers the engine types, adds the asset files and lists the scenes in
 * the project settings; a test then starts an additive load and steps once for it to finish. The
 * first test also writes the objects back and looks for the stored references, and the second
 * expects a reference of the wrong type to fail the whole scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/content/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "tests/engine/render/png_test_file.h"

namespace {

using engine::Camera;
using engine::Content;
using engine::OrderedJson;
using engine::SceneManager;
using engine::testing::TestWorld;

// Objects and components share one series of ids. A "ref" names a component, so the canvas's 2 is
// the Camera and not the object with id 1, while "parent" names an object. An "asset" is a path
// without its folder and ending: "Icons/Dot" is the file assets/Icons/Dot.asset.json.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [
    {"id": 2, "type": "engine.Camera", "enabled": true, "fields": {
      "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200, "clearFlags": 2,
      "backgroundColor": {"r": 0, "g": 0, "b": 0, "a": 1}, "cullingMask": 256, "depth": -1,
      "targetTexture": {"asset": "Targets/Photo"}}}]},
  {"id": 3, "name": "Canvas", "components": [
    {"id": 4, "type": "engine.Canvas", "fields": {"renderMode": 1, "worldCamera": {"ref": 2}}}]},
  {"id": 5, "name": "Icon", "parent": 3, "components": [
    {"id": 6, "type": "engine.Image", "fields": {"sprite": {"asset": "Icons/Dot"}}}]},
  {"id": 7, "name": "Preview", "parent": 3, "components": [
    {"id": 8, "type": "engine.RawImage", "fields": {"texture": {"asset": "Textures/Dot"}}}]},
  {"id": 9, "name": "Head", "components": [
    {"id": 10, "type": "engine.SkinnedMeshRenderer", "fields": {
      "sharedMaterial": {"asset": "Materials/Head"}, "blendShapeCount": 3,
      "localBounds": {"center": {"x": 0, "y": 1, "z": 0}, "extents": {"x": 0.5, "y": 1, "z": 0.5}}}}]}
]})";

class RenderSceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test although the registry is global, so registering the same types
        // again has to be tolerated.
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        // A single pixel whose three colours differ, so a swapped channel would be noticed.
        content.AddFile("textures/dot.png", render_test::EncodePng(1, 1, {10, 20, 30, 255}));
        // The sprite and the material below both name this texture asset, which in turn names the
        // PNG; that is what lets the test check for sharing.
        content.AddFile("assets/Textures/Dot.asset.json",
                        R"({"type": "engine.Texture2D", "fields": {"png": "textures/dot.png"}})");
        content.AddFile("assets/Icons/Dot.asset.json",
                        R"({"type": "engine.Sprite", "fields": {"texture": {"asset": "Textures/Dot"}}})");
        content.AddFile(
            "assets/Targets/Photo.asset.json",
            R"({"type": "engine.RenderTexture", "fields": {"width": 64, "height": 32, "depth": 0}})");
        content.AddFile("assets/Materials/Head.asset.json",
                        R"({"type": "engine.Material", "fields": {"floats": {"_DissolveAmount": 1},
                            "textures": {"_MainTex": {"asset": "Textures/Dot"}}}})");
        content.AddFile("scenes/Selfie.scene.json", kScene);
        engine::ProjectSettings settings;
        // The second scene is listed for both tests, but its file is added only by the test that
        // loads it.
        settings.scenes = {"scenes/Selfie.scene.json", "scenes/Wrong.scene.json"};
        content.SetSettings(settings);
    }

    // Must stay above the two references, whose initialisers use it.
    TestWorld world;
    Content& content = Content::Get(world);
    SceneManager& scenes = SceneManager::Get(world);
};

TEST_F(RenderSceneFileTest, SpriteTextureAndCameraReferencesReadBack) {
    engine::SceneOperation op =
        scenes.LoadSceneAsync("scenes/Selfie.scene.json", engine::LoadSceneMode::Additive);
    world.Step();
    ASSERT_TRUE(op.IsDone());
    const engine::Scene scene = op.GetScene();
    ASSERT_TRUE(scene.IsValid());
    // A field that failed to load would be logged, so the count covers the parts of the scene not
    // checked below.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    // Stored as the number 2 in the scene.
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->cullingMask, 256u);
    ASSERT_NE(camera->targetTexture.Get(), nullptr);
    // Comes from the 64 by 32 target and not from a screen.
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_EQ(camera->targetTexture->depth(), 0);

    auto* canvas = world.Find("Canvas")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    auto* image = world.Find("Canvas/Icon")->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite.Get(), nullptr);
    ASSERT_NE(image->sprite->texture.Get(), nullptr);
    EXPECT_EQ(image->sprite->textureRect().width, 1.0f) << "an empty rect is the whole texture";
    auto* raw = world.Find("Canvas/Preview")->GetComponent<engine::RawImage>();
    // Compares pointers: two textures with equal pixels would not pass.
    EXPECT_EQ(raw->texture.Get(), image->sprite->texture.Get()) << "one texture asset, shared";
    EXPECT_NEAR(image->sprite->texture->GetPixel(0, 0).g, 20 / 255.0f, 1e-6f);

    auto* head = world.Find("Head")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(head->sharedMaterial.Get(), nullptr);
    EXPECT_EQ(head->sharedMaterial->GetFloat("_DissolveAmount"), 1.0f);
    // The material's main texture is the one stored under "_MainTex".
    EXPECT_EQ(head->sharedMaterial->mainTexture(), raw->texture.Get());
    EXPECT_EQ(head->blendShapeCount, 3);
    // Centre 1 plus extent 1 gives 2, as the head has no parent and no position of its own.
    EXPECT_EQ(head->bounds().max().y, 2.0f);

    // Written back in the stored forms they were read from.
    OrderedJson out;
    std::string error;
    ASSERT_TRUE(engine::WriteObjectTree(scene.GetRootObjects(), out, error)) << error;
    const std::string dump = out.dump();
    // The snippets have no spaces because dump() without arguments writes compact JSON. The camera
    // component is expected to have the number 2 in the output as well.
    for (const char* stored :
         {R"("worldCamera":{"ref":2})", R"("sprite":{"asset":"Icons/Dot"})",
          R"("texture":{"asset":"Textures/Dot"})", R"("targetTexture":{"asset":"Targets/Photo"})",
          R"("sharedMaterial":{"asset":"Materials/Head"})"})
        EXPECT_NE(dump.find(stored), std::string::npos) << stored << " in " << dump;
}

TEST_F(RenderSceneFileTest, ACameraFieldThatIsNotACameraFailsTheScene) {
    // Component 3 exists, on the same object even, but it is an Image, so the failure comes from
    // its type and not from a missing target.
    content.AddFile("scenes/Wrong.scene.json", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [
        {"id": 2, "type": "engine.Canvas", "fields": {"worldCamera": {"ref": 3}}},
        {"id": 3, "type": "engine.Image", "fields": {"sprite": null}}]}]})");
    engine::SceneOperation op =
        scenes.LoadSceneAsync("scenes/Wrong.scene.json", engine::LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "worldCamera"));
    // Nothing of the failed scene stays behind, not even the object that holds the bad field.
    EXPECT_EQ(world.Find("Canvas"), nullptr);
}

}  // namespace
