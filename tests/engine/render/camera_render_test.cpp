/*
 * Checks what a camera render does to its target texture and how pixels are read back from it.
 * Targets are usually filled with green at depth 0.5 beforehand, so that leftover green proves
 * that nothing was drawn. Renders are started either by a direct call to Render or by stepping the
 * world, which goes through the enabled cameras by depth. Reading back goes through the active
 * render texture, a setting shared by all users of the class, so tests set it explicitly before
 * calling ReadPixels.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/textures/render_texture.h"
#include "engine/render/textures/texture.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::RenderTexture;
using engine::Texture2D;
using engine::testing::TestWorld;

// Renders its camera into a texture and reads it back, all inside one call, leaving the camera's
// target and the active target as they were (the way a photo is taken).
class Snapshot : public engine::Component {
  public:
    // A reference that must be set before Take, which uses it without a check.
    engine::Ref<Camera> camera;
    RenderTexture target{4, 2, 24};
    Texture2D photo{4, 2};
    bool targetRestored = false;
    bool activeRestored = false;

    // Rendering follows the camera's targetTexture, while ReadPixels follows the active texture,
    // so both must point at target in turn. Each previous value is saved before the first change
    // and put back once its step is done. The two flags are worked out last, from the state that
    // the caller will see.
    void Take() {
        RenderTexture* previousActive = RenderTexture::active();
        engine::Ref<RenderTexture> previousTarget = camera->targetTexture;
        camera->targetTexture.Reset(&target);
        camera->Render();
        camera->targetTexture = previousTarget;
        RenderTexture::SetActive(&target);
        photo.ReadPixels(engine::Rect{0, 0, 4, 2}, 0, 0);
        RenderTexture::SetActive(previousActive);
        targetRestored = camera->targetTexture == previousTarget;
        activeRestored = RenderTexture::active() == previousActive;
    }
};

Camera& MakeCamera(TestWorld& world, const char* name, const Color& background) {
    Camera& camera = world.CreateObject(name).AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
}

// Creates the target and fills it with green at depth 0.5, so that a clear shows.
void Fill(RenderTexture& target) {
    // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper, not
    // the calling test.
    ASSERT_TRUE(target.Create());
    target.Clear(true, true, Color::Green(), 0.5f);
}

TEST(CameraRenderTest, RenderOnADisabledCameraClearsItsTargetInsideTheCall) {
    TestWorld world;
    Camera& camera = MakeCamera(world, "Photo Camera", Color::Red());
    // The camera is disabled to show that a direct Render call does not depend on the enabled
    // state.
    camera.SetEnabled(false);
    // Left uncreated on purpose: a render would create it, so IsCreated tells whether the camera
    // drew into its own target.
    RenderTexture other(4, 2, 0);
    camera.targetTexture.Reset(&other);
    // This one serves as the previously active texture. The test compares its address at the end
    // and does not draw into it.
    RenderTexture screenTarget(8, 8, 0);
    RenderTexture::SetActive(&screenTarget);

    Snapshot& snapshot = world.CreateObject("Button").AddComponent<Snapshot>();
    snapshot.camera.Reset(&camera);
    snapshot.Take();

    EXPECT_TRUE(snapshot.target.IsCreated()) << "a render creates its target";
    EXPECT_EQ(snapshot.photo.GetPixel(0, 0), Color::Red());
    // Opposite corners of the 4 x 2 photo are checked, to show that the clear and the copy covered
    // the full area.
    EXPECT_EQ(snapshot.photo.GetPixel(3, 1), Color::Red());
    EXPECT_EQ(snapshot.target.DepthBuffer()[0], 1.0f);
    EXPECT_TRUE(snapshot.targetRestored);
    EXPECT_TRUE(snapshot.activeRestored);
    EXPECT_FALSE(other.IsCreated()) << "the camera's own target was not rendered";
    EXPECT_EQ(RenderTexture::active(), &screenTarget);
}

TEST(CameraRenderTest, ClearFlagsDecideWhatARenderClears) {
    struct Case {
        CameraClearFlags flags;
        Color color;
        float depth;
    };
    // Each row gives the colour and depth left after rendering onto green at 0.5. Skybox gives the
    // same result as SolidColor here, the background colour. Depth resets the depth to 1 but keeps
    // the green, and Nothing keeps both.
    const Case cases[] = {
        {CameraClearFlags::SolidColor, Color::Blue(), 1.0f},
        {CameraClearFlags::Skybox, Color::Blue(), 1.0f},
        {CameraClearFlags::Depth, Color::Green(), 1.0f},
        {CameraClearFlags::Nothing, Color::Green(), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        TestWorld world;
        Camera& camera = MakeCamera(world, "Camera", Color::Blue());
        camera.clearFlags = c.flags;
        RenderTexture target(2, 2, 24);
        Fill(target);
        camera.targetTexture.Reset(&target);
        camera.Render();
        EXPECT_EQ(target.GetPixel(1, 1), c.color);
        // Index 3 is the last of the 2 x 2 depth values, one per pixel.
        EXPECT_EQ(target.DepthBuffer()[3], c.depth);
    }
}

TEST(CameraRenderTest, RenderPhaseRendersEnabledCamerasWithTargetsByDepth) {
    TestWorld world;
    RenderTexture shared(2, 2, 0), ownOfDisabled(2, 2, 0), ownOfInactive(2, 2, 0);
    // All three start green, so the targets of the disabled and inactive cameras must still be
    // green after the step.
    for (RenderTexture* t : {&shared, &ownOfDisabled, &ownOfInactive}) Fill(*t);

    // Both render into `shared`: the higher depth renders last, whatever the order they awoke in.
    Camera& late = MakeCamera(world, "late", Color::Red());
    late.depth = 1.0f;
    late.targetTexture.Reset(&shared);
    Camera& early = MakeCamera(world, "early", Color::Blue());
    early.depth = -1.0f;
    early.targetTexture.Reset(&shared);
    Camera& disabled = MakeCamera(world, "disabled", Color::Red());
    disabled.targetTexture.Reset(&ownOfDisabled);
    disabled.SetEnabled(false);
    Camera& inactive = MakeCamera(world, "inactive", Color::Red());
    inactive.targetTexture.Reset(&ownOfInactive);
    inactive.GetSceneObject().SetActive(false);
    // A camera without a target takes part in the step as well, and must leave the textures
    // checked below alone.
    MakeCamera(world, "no target", Color::Red());

    world.Step();
    // The late camera awoke first, so awake order would have left blue on top. Red shows that
    // depth decided: -1 rendered first and 1 covered it.
    EXPECT_EQ(shared.GetPixel(0, 0), Color::Red());
    EXPECT_EQ(ownOfDisabled.GetPixel(0, 0), Color::Green());
    EXPECT_EQ(ownOfInactive.GetPixel(0, 0), Color::Green());

    // Equal depths render in the order the cameras awoke.
    early.depth = 1.0f;
    world.Step();
    EXPECT_EQ(shared.GetPixel(0, 0), Color::Blue());
}

TEST(CameraRenderTest, ReadPixelsCopiesOnlyWhereSourceAndTextureOverlap) {
    TestWorld world;
    // Pixel (x, y) of the 4 x 2 target holds red x * 50 and green y * 100.
    RenderTexture target(4, 2, 0);
    ASSERT_TRUE(target.Create());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels are four bytes each, stored row by row, so (x, y) starts at byte (y * 4 + x)
            // * 4. Pixel (3, 1) starts at byte 28.
            std::uint8_t* p = &target.ColorBuffer()[static_cast<std::size_t>(y * 4 + x) * 4u];
            p[0] = static_cast<std::uint8_t>(x * 50);
            p[1] = static_cast<std::uint8_t>(y * 100);
            p[3] = 255;
        }
    }
    RenderTexture::SetActive(&target);
    // Gives the colour expected from a source pixel, with the stored bytes divided by 255 into the
    // 0 to 1 range. The largest byte written is 150, so nothing wraps.
    auto source = [](int x, int y) { return Color{x * 50 / 255.0f, y * 100 / 255.0f, 0.0f, 1.0f}; };

    struct Case {
        const char* name;
        engine::Rect rect;
        int destX, destY;
        std::vector<std::pair<engine::Vector2, Color>> expected;  // texture pixel, colour
    };
    const Color untouched = Color::Yellow();
    // Clipping must keep each source pixel at its offset from the rectangle's corner. In the first
    // case the columns 1 to 4 are cut to 1 to 3 and land in 0 to 2, and the rows 0 and 1 land in 1
    // and 2. In the second only source (0, 0) exists, one step in from the corner (-1, -1), so it
    // lands at (1, 1) and not at (0, 0). In the third, columns 2 and 3 land in 0 and 1, and source
    // row 1 falls above the photo.
    const Case cases[] = {
        {"clipped by both",
         {1, 0, 4, 2},
         0,
         1,
         {{{0, 1}, source(1, 0)}, {{2, 2}, source(3, 1)}, {{0, 0}, untouched}}},
        {"source partly below and left",
         {-1, -1, 2, 2},
         0,
         0,
         {{{1, 1}, source(0, 0)}, {{0, 0}, untouched}, {{1, 0}, untouched}}},
        {"destination partly outside",
         {0, 0, 4, 2},
         -2,
         2,
         {{{0, 2}, source(2, 0)}, {{1, 2}, source(3, 0)}, {{2, 2}, untouched}}},
        {"no overlap", {10, 10, 2, 2}, 0, 0, {{{0, 0}, untouched}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D photo(3, 3);
        // A fresh, prefilled photo for each case lets untouched pixels be told from copied ones.
        photo.SetPixels(std::vector<Color>(9, untouched));
        photo.ReadPixels(c.rect, c.destX, c.destY);
        for (const auto& [at, color] : c.expected) {
            const Color got = photo.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_NEAR(got.r, color.r, 1e-6f) << at.x << "," << at.y;
            EXPECT_NEAR(got.g, color.g, 1e-6f) << at.x << "," << at.y;
        }
    }
}

TEST(CameraRenderTest, RenderTargetsRefuseSizesOutsideTheLimitsAndRelease) {
    TestWorld world;
    RenderTexture huge(100000, 2, 0);
    EXPECT_FALSE(huge.Create());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "outside the limits"));
    Camera& camera = MakeCamera(world, "Camera", Color::Red());
    camera.targetTexture.Reset(&huge);
    // Render tries to create a missing target, which fails again for this size, and the call must
    // then return without drawing.
    camera.Render();  // nothing to render into, no crash
    EXPECT_FALSE(huge.IsCreated());

    RenderTexture small(2, 2, 16);
    ASSERT_TRUE(small.Create());
    small.SetSize(4, 4);
    EXPECT_EQ(small.width(), 2) << "no resize while created";
    // Release empties the pixel storage, after which the size may change again.
    small.Release();
    EXPECT_TRUE(small.ColorBuffer().empty());
    small.SetSize(4, 4);
    ASSERT_TRUE(small.Create());
    // 4 x 4 pixels of 4 bytes each make 64 bytes, while the depth buffer holds one value per
    // pixel, 16 in total.
    EXPECT_EQ(small.ColorBuffer().size(), 64u);
    EXPECT_EQ(small.DepthBuffer().size(), 16u);

    // Reading back without an active target reads nothing.
    Texture2D photo(1, 1);
    photo.SetPixel(0, 0, Color::Yellow());
    RenderTexture::SetActive(nullptr);
    photo.ReadPixels(engine::Rect{0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(photo.GetPixel(0, 0), Color::Yellow());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "without an active render target"));
}

}  // namespace
