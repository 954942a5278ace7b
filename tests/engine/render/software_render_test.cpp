/*
 * Renders tiny scenes of flat quads and compares single pixels and depth values with hand-computed
 * ones. The fixture wires a camera to a small target; a test places quads, calls Render itself and
 * then reads the target's buffers, so no frame has to be stepped. Sizes are chosen so that quad
 * edges fall between pixels or well away from the probed ones, which keeps the expected colours
 * exact. Changing the target size, the view height or the clip planes therefore shifts the
 * expected pixels and depths.
 */
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/effects/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/textures/png_decoder.h"
#include "engine/render/textures/png_encoder.h"
#include "engine/render/textures/render_texture.h"
#include "engine/render/textures/sprite.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/test_world.h"

#include <stb_image.h>

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;
using engine::testing::TestWorld;

struct Rgba {
    int r, g, b, a;
    // Compares alpha too, so a pixel with the right colour but the wrong opacity fails.
    bool operator==(const Rgba&) const = default;
};

// Reads one pixel from rows stored one after another at four bytes a pixel: (4, 2) in a target 8
// wide starts at byte (2 * 8 + 4) * 4 = 80. The coordinates are not checked, so they must lie
// inside the target.
Rgba At(const RenderTexture& target, int x, int y) {
    const auto* p = &target.ColorBuffer()[(static_cast<std::size_t>(y) * target.width() + x) * 4u];
    return Rgba{p[0], p[1], p[2], p[3]};
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// An orthographic camera at the origin looking along +Z; 2 units high, as wide as its target.
class SoftwareRenderTest : public ::testing::Test {
  protected:
    // The target's 8 by 4 shape makes the view 4 units wide, so x runs from -2 to 2 and a pixel
    // covers half a unit. Clip planes at 1 and 11 make the linear depth of a quad at z equal to (z
    // - 1) / 10.
    SoftwareRenderTest() : target(8, 4, 24) {
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        camera->nearClipPlane = 1.0f;
        camera->farClipPlane = 11.0f;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        camera->targetTexture.Reset(&target);
    }

    // Makes an upright rectangle centred on the given point; its size comes from the local bounds,
    // whose zero z extent keeps it flat. The renderer just refers to the material, which the
    // fixture's list owns.
    MeshRenderer& Quad(const char* name, const Vector3& at, float halfWidth, float halfHeight,
                       const Color& color) {
        auto& material = materials.emplace_back(std::make_unique<Material>());
        material->SetColor(color);
        engine::SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(at);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.localBounds = engine::Bounds{Vector3(0.0f), Vector3(halfWidth, halfHeight, 0.0f)};
        renderer.sharedMaterial.Reset(material.get());
        return renderer;
    }

    TestWorld world;
    RenderTexture target;
    Camera* camera = nullptr;
    // Held through unique_ptr so that a material keeps its address when the vector grows, since
    // renderers already point at it.
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(SoftwareRenderTest, APhotoOfAComposedViewDecodesTopRowFirstWithTheViewsPixels) {
    // Red on the left half of the top row band, blue on the right, black below.
    Quad("Left", Vector3(-1.0f, 0.5f, 5.0f), 1.0f, 0.5f, Color::Red());
    Quad("Right", Vector3(1.0f, 0.5f, 5.0f), 1.0f, 0.5f, Color::Blue());
    camera->SetEnabled(false);  // a disabled camera still renders on request
    camera->Render();

    Texture2D photo(8, 4);
    // ReadPixels takes its pixels from the active render texture, so the target has to be made
    // active first. It is unset afterwards because the setting is static and would otherwise
    // outlast this test's target.
    RenderTexture::SetActive(&target);
    photo.ReadPixels(engine::Rect{0, 0, 8, 4}, 0, 0);
    RenderTexture::SetActive(nullptr);
    std::string png;
    ASSERT_TRUE(engine::EncodeToPng(photo, png));

    int w = 0, h = 0, channels = 0;
    // Decoding with stb_image instead of the engine's own decoder keeps an encoder mistake from
    // being cancelled by a matching decoder mistake. The final 4 asks for RGBA whatever the file
    // stores.
    stbi_uc* file = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(file, nullptr);
    // Copied out so the decoder's buffer can be freed before any assertion returns early; 8 by 4
    // pixels take 128 bytes.
    std::vector<std::uint8_t> rows(file,
                                   file + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(file);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    auto fileAt = [&](int x, int rowFromTop) {
        const auto* p = &rows[(static_cast<std::size_t>(rowFromTop) * 8u + static_cast<std::size_t>(x)) * 4u];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // The two quads meet at x = 0, between columns 3 and 4, and end at y = 0, between rows 1 and 2
    // from the top. The probes sit on both sides of those edges.
    EXPECT_EQ(fileAt(0, 0), kRed);
    EXPECT_EQ(fileAt(3, 1), kRed);
    EXPECT_EQ(fileAt(4, 0), kBlue);
    EXPECT_EQ(fileAt(7, 1), kBlue);
    EXPECT_EQ(fileAt(0, 2), kBlack);
    EXPECT_EQ(fileAt(7, 3), kBlack);
}

TEST_F(SoftwareRenderTest, TheNearerQuadHidesTheFartherWhateverTheirOrderAndDepthIsLinear) {
    // The near quad spans x from -1 to 1, columns 2 to 5, so pixel 4 has both quads behind it and
    // pixel 0 just the far one. Being created first, it would be painted over if creation order
    // decided.
    Quad("Near", Vector3(0.0f, 0.0f, 3.0f), 1.0f, 1.0f, Color::Green());
    Quad("Far", Vector3(0.0f, 0.0f, 6.0f), 4.0f, 1.0f, Color::Red());
    camera->Render();
    EXPECT_EQ(At(target, 4, 2), kGreen);
    EXPECT_EQ(At(target, 0, 2), kRed);
    EXPECT_FLOAT_EQ(target.DepthBuffer()[2 * 8 + 4], 0.2f);  // (3 - 1) / (11 - 1)
    // The far quad gives (6 - 1) / (11 - 1) = 0.5.
    EXPECT_FLOAT_EQ(target.DepthBuffer()[2 * 8 + 0], 0.5f);
}

TEST_F(SoftwareRenderTest, DepthOnlyClearKeepsColourAndNothingKeepsBoth) {
    ASSERT_TRUE(target.Create());
    target.Clear(true, true, Color::Blue(), 0.1f);
    camera->clearFlags = CameraClearFlags::Nothing;
    Quad("Behind", Vector3(0.0f, 0.0f, 5.0f), 4.0f, 1.0f, Color::Red());
    camera->Render();
    EXPECT_EQ(At(target, 4, 2), kBlue);  // the kept depth 0.1 hides the quad at 0.4
    // This time the camera resets the stored depth of 0.1, so the quad at (5 - 1) / 10 = 0.4
    // passes the depth test and is drawn.
    camera->clearFlags = CameraClearFlags::Depth;
    target.Clear(false, true, Color::Blue());
    camera->Render();
    EXPECT_EQ(At(target, 4, 2), kRed);
}

TEST_F(SoftwareRenderTest, TheCullingMaskLeavesOutOtherLayers) {
    MeshRenderer& quad = Quad("Hidden", Vector3(0.0f, 0.0f, 5.0f), 4.0f, 1.0f, Color::Red());
    quad.GetSceneObject().SetLayer(5);
    // The mask has one bit per layer; this one accepts every layer but 5, and the later one
    // accepts layer 5 alone.
    camera->cullingMask = ~(1u << 5);
    camera->Render();
    EXPECT_EQ(At(target, 4, 2), kBlack);
    camera->cullingMask = 1u << 5;
    camera->Render();
    EXPECT_EQ(At(target, 4, 2), kRed);
}

TEST_F(SoftwareRenderTest, PerspectiveShrinksWithDistance) {
    // 60 degrees vertically over a square target: at distance z the view is 2 tan(30) z high.
    RenderTexture square(20, 20, 24);
    camera->targetTexture.Reset(&square);
    camera->orthographic = false;
    camera->fieldOfView = 60.0f;
    // Half the view height at z = 5, about 2.89 units. A quad with half that extent fills the
    // middle half of the picture, pixels 5 to 14 of 20, so 6 and 10 are inside while 3 and 16 are
    // outside.
    const float halfAtFive = std::tan(engine::kDeg2Rad * 30.0f) * 5.0f;
    Quad("Half", Vector3(0.0f, 0.0f, 5.0f), halfAtFive * 0.5f, halfAtFive * 0.5f, Color::Red());
    camera->Render();
    EXPECT_EQ(At(square, 10, 10), kRed);
    EXPECT_EQ(At(square, 6, 10), kRed);
    EXPECT_EQ(At(square, 3, 10), kBlack);
    EXPECT_EQ(At(square, 10, 16), kBlack);
}

TEST_F(SoftwareRenderTest, TexturesSpritesAndSilhouettes) {
    Texture2D checker(2, 1);
    checker.SetPixel(0, 0, Color::Red());
    checker.SetPixel(1, 0, Color::Blue());
    MeshRenderer& textured = Quad("Textured", Vector3(-2.0f, 0.0f, 5.0f), 1.0f, 1.0f, Color::White());
    textured.sharedMaterial->SetMainTexture(&checker);

    // The rectangle starts at texel 1, so the sprite shows the blue half of the checker and none
    // of the red.
    std::unique_ptr<engine::Sprite> sprite = engine::Sprite::Create(&checker, engine::Rect{1, 0, 1, 1});
    engine::SceneObject& spriteObject = world.CreateObject("Sprite");
    spriteObject.GetTransform().SetPosition(Vector3(0.5f, 0.0f, 5.0f));
    spriteObject.GetTransform().SetLocalScale(Vector3(100.0f, 200.0f, 1.0f));  // one texel: 1 x 2 units
    auto& spriteRenderer = spriteObject.AddComponent<engine::SpriteRenderer>();
    spriteRenderer.sprite.Reset(sprite.get());
    spriteRenderer.color = Color::Green() + Color::Blue();

    Material silhouetteMaterial;
    // Green multiplied by a red or a blue texel would be black, so a green result shows that the
    // skinned mesh is drawn in its plain colour without the texture.
    silhouetteMaterial.SetColor(Color::Green());
    silhouetteMaterial.SetMainTexture(&checker);
    engine::SceneObject& skinnedObject = world.CreateObject("Skinned");
    skinnedObject.GetTransform().SetPosition(Vector3(2.5f, 0.0f, 5.0f));
    auto& skinned = skinnedObject.AddComponent<engine::SkinnedMeshRenderer>();
    skinned.localBounds = engine::Bounds{Vector3(0.0f), Vector3(0.5f, 1.0f, 0.0f)};
    skinned.sharedMaterial.Reset(&silhouetteMaterial);

    // At 8 by 2 the view is 8 units wide, from x = -4 to 4, one unit a pixel. The textured quad
    // covers columns 1 and 2, the sprite column 4 and the skinned mesh column 6.
    RenderTexture wide(8, 2, 24);
    camera->orthographicSize = 1.0f;
    camera->targetTexture.Reset(&wide);
    camera->Render();
    EXPECT_EQ(At(wide, 0, 0), kBlack);
    EXPECT_EQ(At(wide, 1, 0), kRed);
    EXPECT_EQ(At(wide, 2, 1), kBlue);
    EXPECT_EQ(At(wide, 4, 0), kBlue);  // the sprite's texel (blue) times its cyan colour
    EXPECT_EQ(At(wide, 6, 1), kGreen);
    EXPECT_EQ(At(wide, 3, 0), kBlack);
}

// Appends its mark to the first pixel's channels so that the order of the effects shows.
class MarkEffect : public engine::ImageEffect {
  public:
    std::uint8_t mark = 0;
    // Not owned, and must be set before the camera renders because Apply uses it without a check.
    std::vector<std::uint8_t>* order = nullptr;

  protected:
    void Apply(engine::ImageBuffers& image, float) override {
        order->push_back(mark);
        // Overwrites the red byte, so the last effect to run decides its value; the full sequence
        // is kept in the order list.
        image.rgba[0] = mark;
    }
};

TEST_F(SoftwareRenderTest, EnabledEffectsRunInComponentOrderAfterTheDraw) {
    std::vector<std::uint8_t> order;
    for (std::uint8_t mark : {7, 8, 9}) {
        auto& effect = camera->GetSceneObject().AddComponent<MarkEffect>();
        effect.mark = mark;
        effect.order = &order;
        if (mark == 8) effect.SetEnabled(false);
    }
    Quad("Everything", Vector3(0.0f, 0.0f, 5.0f), 4.0f, 1.0f, Color::Red());
    camera->Render();
    EXPECT_EQ(order, (std::vector<std::uint8_t>{7, 9}));
    // The quad alone would leave 255 here; 9 shows that the effects came after the draw and that
    // the last one added ran last.
    EXPECT_EQ(At(target, 0, 0).r, 9);
}

}  // namespace
