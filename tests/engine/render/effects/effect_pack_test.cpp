/*
 * Runs the image effects over a small generated picture, on a camera, and through the functions
 * that add, find, switch and remove them by kind. The parameterised tests take each kind in turn
 * and expect changed colours, untouched depth, equal output for equal time and seed, and no change
 * at all when disabled. The gradient maps get a closer check against their own tables.
 */
#include "engine/render/effects/effect_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/textures/render_texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::ImageEffectKind;
using engine::testing::TestWorld;

// A 40 x 24 picture with colour ramps both ways and depth running from 0 on the left to 1 on the
// right, so every kind has edges, tones, near and far pixels to work on.
struct Picture {
    int width = 40;
    int height = 24;
    std::vector<std::uint8_t> rgba;
    std::vector<float> depth;

    // Fills row by row, so pixel (x, y) starts at byte (y * 40 + x) * 4. The ramps peak at 39 * 6
    // = 234 and 23 * 10 = 230, which fit a byte without wrapping.
    Picture() {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A checkerboard of blocks 8 wide and 6 high: (0, 0) sums to 0 and is bright, (8,
                // 0) sums to 1 and is dark, (8, 6) sums to 2 and is bright again.
                const bool block = (x / 8 + y / 6) % 2 == 0;
                rgba.push_back(static_cast<std::uint8_t>(x * 6));
                rgba.push_back(static_cast<std::uint8_t>(block ? 230 : 30));
                rgba.push_back(static_cast<std::uint8_t>(y * 10));
                rgba.push_back(255);
                // Dividing by width - 1 makes the last column exactly 1.
                depth.push_back(static_cast<float>(x) / static_cast<float>(width - 1));
            }
        }
    }

    // The result refers to this picture's own vectors, so a filter's changes show up here and the
    // picture must outlive it.
    engine::ImageBuffers Buffers() { return engine::ImageBuffers{width, height, rgba, depth}; }
};

std::vector<ImageEffectKind> AllKinds() {
    std::vector<ImageEffectKind> kinds;
    // Relies on the kinds being numbered from 0 without gaps.
    for (int k = 0; k < engine::kImageEffectKindCount; ++k) kinds.push_back(static_cast<ImageEffectKind>(k));
    return kinds;
}

class EffectKindTest : public ::testing::TestWithParam<ImageEffectKind> {
  protected:
    TestWorld world;
};

// Runs an effect of the kind once on a fresh picture.
Picture RunOnce(engine::SceneObject& object, ImageEffectKind kind, float time, std::uint32_t seed,
                bool enabled) {
    // Each call adds one more component to the object, but just the new one is run, directly and
    // not through a camera. The kind must be a valid one, as others give a null pointer.
    engine::KindedImageEffect* effect = engine::AddImageEffect(object, kind);
    effect->seed = seed;
    effect->SetEnabled(enabled);
    Picture picture;
    engine::ImageBuffers buffers = picture.Buffers();
    effect->Process(buffers, time);
    return picture;
}

TEST_P(EffectKindTest, FiltersThePictureDeterministicallyAndIsTheIdentityWhenDisabled) {
    const ImageEffectKind kind = GetParam();
    engine::SceneObject& object = world.CreateObject("Camera");
    const Picture original;

    const Picture disabled = RunOnce(object, kind, 2.5f, 7u, false);
    EXPECT_EQ(disabled.rgba, original.rgba);
    EXPECT_EQ(disabled.depth, original.depth);

    const Picture first = RunOnce(object, kind, 2.5f, 7u, true);
    // A new component on a new picture, so equal bytes mean that the result follows from kind,
    // time and seed and not from anything the first run left behind.
    const Picture second = RunOnce(object, kind, 2.5f, 7u, true);
    EXPECT_EQ(first.rgba.size(), original.rgba.size());
    EXPECT_EQ(first.depth, original.depth);  // effects read depth, never change it
    EXPECT_NE(first.rgba, original.rgba) << "the filter left the picture as it was";
    EXPECT_EQ(first.rgba, second.rgba);
}

TEST_P(EffectKindTest, RunsOnACameraAndKeepsTheTargetSize) {
    const ImageEffectKind kind = GetParam();
    // Odd sizes in both directions would expose a filter that rounds the size when it halves or
    // tiles the image.
    engine::RenderTexture target(33, 17, 24);
    engine::Camera& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color{0.5f, 0.25f, 0.75f, 1.0f};
    camera.targetTexture.Reset(&target);
    ASSERT_NE(engine::AddImageEffect(camera.GetSceneObject(), kind), nullptr);
    camera.Render();
    EXPECT_EQ(target.width(), 33);
    EXPECT_EQ(target.height(), 17);
    // 33 * 17 pixels of four channels make 2244 values.
    EXPECT_EQ(target.ColorBuffer().size(), 33u * 17u * 4u);
}

// Test names may not contain dots, so "engine.effects.Crosshatch" becomes "Crosshatch". For a name
// without a dot, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
INSTANTIATE_TEST_SUITE_P(AllKinds, EffectKindTest, ::testing::ValuesIn(AllKinds()),
                         [](const ::testing::TestParamInfo<ImageEffectKind>& kindInfo) {
                             std::string name(engine::ImageEffectTypeName(kindInfo.param));
                             return name.substr(name.rfind('.') + 1);
                         });

TEST(GradientMapTest, BlackAndWhiteGoToTheTableEnds) {
    TestWorld world;
    // Walks the enum by number, so the ten gradient maps have to stay next to each other.
    for (int k = static_cast<int>(ImageEffectKind::GradientMap1);
         k <= static_cast<int>(ImageEffectKind::GradientMap10); ++k) {
        const auto kind = static_cast<ImageEffectKind>(k);
        const auto table = engine::GradientMapTable(kind);
        // With equal ends, the checks below could not tell black from white.
        EXPECT_NE(table[0], table[255]) << k;
        // One black pixel and one white one, the latter with alpha 128 so that a filter which
        // overwrites alpha is noticed.
        std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 128};
        std::vector<float> depth = {0.5f, 0.5f};
        engine::ImageBuffers image{2, 1, rgba, depth};
        std::vector<std::uint8_t> scratch;
        // Works in place: the results are read from rgba, which image refers to.
        engine::RunImageEffectFilter(kind, image, 0.0f, 1u, scratch);
        EXPECT_EQ((std::array<std::uint8_t, 3>{rgba[0], rgba[1], rgba[2]}),
                  (std::array<std::uint8_t, 3>{table[0][0], table[0][1], table[0][2]}))
            << k;
        EXPECT_EQ((std::array<std::uint8_t, 3>{rgba[4], rgba[5], rgba[6]}),
                  (std::array<std::uint8_t, 3>{table[255][0], table[255][1], table[255][2]}))
            << k;
        EXPECT_EQ(rgba[7], 128) << "alpha is kept";
    }
}

TEST(EffectPackTest, EffectsAreEnabledDisabledAndRemovedByKind) {
    TestWorld world;
    // The type lookup at the end of the test needs the engine types registered.
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    engine::SceneObject& object = world.CreateObject("Camera");
    engine::AddImageEffect(object, ImageEffectKind::Rain);
    engine::AddImageEffect(object, ImageEffectKind::Mist);
    EXPECT_EQ(engine::GetImageEffect(object, ImageEffectKind::Rain)->Kind(), ImageEffectKind::Rain);
    EXPECT_EQ(engine::GetImageEffect(object, ImageEffectKind::Snow), nullptr);

    EXPECT_TRUE(engine::SetImageEffectEnabled(object, ImageEffectKind::Mist, false));
    EXPECT_FALSE(engine::GetImageEffect(object, ImageEffectKind::Mist)->Enabled());
    EXPECT_TRUE(engine::GetImageEffect(object, ImageEffectKind::Rain)->Enabled());
    // Snow was never added, so there is nothing to switch; the call reports that and doesn't add
    // one.
    EXPECT_FALSE(engine::SetImageEffectEnabled(object, ImageEffectKind::Snow, true));

    EXPECT_TRUE(engine::RemoveImageEffect(object, ImageEffectKind::Rain));
    // The lookup stops finding the effect at once, before any step. The components themselves are
    // counted after a step, when only Mist remains.
    EXPECT_EQ(engine::GetImageEffect(object, ImageEffectKind::Rain), nullptr);
    world.Step();
    EXPECT_EQ(object.GetComponents<engine::KindedImageEffect>().size(), 1u);
    EXPECT_FALSE(engine::RemoveImageEffect(object, ImageEffectKind::Rain));

    // A number outside the enum is refused with a null pointer and a logged error.
    EXPECT_EQ(engine::AddImageEffect(object, static_cast<ImageEffectKind>(30)), nullptr);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "not an effect kind"));
    const engine::RegisteredType* type = engine::TypeRegistry::Global().Find("engine.effects.Crosshatch");
    ASSERT_NE(type, nullptr);
}

}  // namespace
