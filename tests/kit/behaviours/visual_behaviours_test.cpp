/*
 * Steps a simulated world by known frame times and compares colours, opacities and texture offsets
 * with values worked out by hand. Each test adds behaviours to scene objects, sets their public
 * fields, steps the world, then reads the result back from the material, image or text that the
 * behaviour drives. Where fields must be in place before a behaviour wakes, its object is created
 * inactive and activated afterwards. Tests with random results seed the generator and check ranges
 * or properties instead of exact values. The time scale is global, so tests that pause it set it
 * back to 1.
 */
#include "kit/behaviours/visual_behaviours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::Color;
using kit_testing::KitTest;

// A quarter second is exact in binary, so sums of a few steps carry no rounding error.
constexpr float kDt = 0.25f;

class VisualBehavioursTest : public KitTest {
  protected:
    engine::Renderer& AddRenderer(engine::SceneObject& object) {
        return object.AddComponent<engine::MeshRenderer>();
    }
};

TEST_F(VisualBehavioursTest, FlickerSwingsTheMaterialColourBetweenItsTwoColours) {
    engine::SceneObject& lamp = world.CreateObject("lamp");
    engine::Renderer& renderer = AddRenderer(lamp);
    auto& flicker = lamp.AddComponent<FlickerBehavior>();
    flicker.c = {Color::Black(), Color::White()};
    // The colour is written before the sweep advances, so the first step still shows the first
    // colour. It then climbs by 0.25 a step, turns at 1, and is back at 0 on the ninth step.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    for (float e : expected) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(renderer.material()->color().r, e);
    }
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(VisualBehavioursTest, ProximityFlickerRunsFasterAsTheTargetComesCloser) {
    struct Case {
        float distance;
        float rate;
    };
    // The rates fit a straight line from 20 at distance 0 down to 0.1 at distance 10: half-way
    // gives (20 + 0.1) / 2 = 10.05. Beyond 10 the rate stays at 0.1, as the case at 25 shows.
    for (const Case c : {Case{5.0f, 10.05f}, Case{0.0f, 20.0f}, Case{10.0f, 0.1f}, Case{25.0f, 0.1f}}) {
        SCOPED_TRACE(c.distance);
        engine::SceneObject& lamp = world.CreateObject("lamp");
        AddRenderer(lamp);
        engine::SceneObject& player = world.CreateObject("player");
        player.GetTransform().SetPosition({0.0f, 0.0f, c.distance});
        auto& flicker = lamp.AddComponent<FlickerBehavior>();
        flicker.c = {Color::Black(), Color::White()};
        flicker.proximityFlicker = true;
        flicker.proximityTarget = player;
        // A short step keeps the sweep near its start: even at rate 20, t only gets to 20 * 0.01 =
        // 0.2, so it can be compared with the rate directly.
        world.Step(0.01f);
        EXPECT_NEAR(flicker.flickerRate.value(), c.rate, 1e-4f);
        EXPECT_FLOAT_EQ(flicker.proximity, c.distance);
        EXPECT_NEAR(flicker.t, c.rate * 0.01f, 1e-5f) << "the sweep runs at that rate";
        engine::Destroy(&lamp);
        engine::Destroy(&player);
    }
}

TEST_F(VisualBehavioursTest, FlickerWithoutTwoColoursOrARendererLogsOneErrorEach) {
    engine::SceneObject& shortArray = world.CreateObject("short");
    AddRenderer(shortArray);
    // Each object lacks exactly one thing, so the two errors can be told apart: this one has a
    // renderer but a single colour, the next has both colours but no renderer.
    shortArray.AddComponent<FlickerBehavior>().c = {Color::Red()};
    auto& noRenderer = world.CreateObject("bare").AddComponent<FlickerBehavior>();
    noRenderer.c = {Color::Black(), Color::White()};
    world.StepFrames(3, kDt);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "fewer than two colours"), 1u);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "no renderer"), 1u);
    EXPECT_FLOAT_EQ(noRenderer.t, 0.75f) << "the sweep goes on";
}

TEST_F(VisualBehavioursTest, UiFlickerRunsOnRealTimeAndDrivesItsSubFlickers) {
    engine::SceneObject& object = world.CreateObject("badge", nullptr, false);
    auto& image = object.AddComponent<engine::Image>();
    image.color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    auto& text = object.AddComponent<engine::Text>();
    auto& flicker = object.AddComponent<FlickerBehaviorUI>();
    flicker.c = {Color{1.0f, 1.0f, 1.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f}};
    flicker.alphaOnly = true;
    flicker.text = text;
    flicker.flickerRate = 2.0f;
    auto& sub = world.CreateObject("sub").AddComponent<FlickerBehaviorUI>();
    sub.c = {Color::Red(), Color::Blue()};
    flicker.subFlickers = {engine::Ref<FlickerBehaviorUI>(&sub)};
    // Activation is what rewrites the flicker's colours: with alphaOnly they take red, green and
    // blue from the image and keep their own alpha. That is why c[1].g changes from 1 to 0.4 while
    // c[0].a stays 0.
    object.SetActive(true);
    EXPECT_EQ(flicker.image.Get(), &image);
    EXPECT_FLOAT_EQ(flicker.c[1].g, 0.4f) << "alphaOnly keeps the image's colour";
    EXPECT_FLOAT_EQ(flicker.c[0].a, 0.0f);

    // With scaled time stopped, only real time can move the sweep. At rate 2 each step adds 2 *
    // 0.25 = 0.5, so the alpha goes from 0 to 1 in two steps and back in two more.
    engine::Time::SetTimeScale(0.0f);
    const float alphas[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
    for (float a : alphas) {
        world.Step(kDt);
        EXPECT_FLOAT_EQ(image.color.a, a);
        EXPECT_FLOAT_EQ(text.color.a, a);
        EXPECT_FLOAT_EQ(image.color.b, 0.6f);
    }
    engine::Time::SetTimeScale(1.0f);

    // Enabling and disabling pass on to the sub-flickers, so a group of them can be switched
    // through its parent.
    flicker.SetEnabled(false);
    EXPECT_FALSE(sub.Enabled());
    flicker.SetEnabled(true);
    EXPECT_TRUE(sub.Enabled());

    auto& subImage = sub.GetSceneObject().AddComponent<engine::Image>();
    sub.image = subImage;
    // The index applies to this flicker's own colours only. The sub-flicker goes to its colour 0,
    // red, and not to its colour 1, blue.
    flicker.ResetImageColor(1);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(subImage.color, Color::Red()) << "sub-flickers go to their first colour";
    image.color = Color::Green();
    // With two colours the valid indices are 0 and 1, so 2 and -1 are the nearest values outside
    // on either side.
    flicker.ResetImageColor(2);
    flicker.ResetImageColor(-1);
    EXPECT_EQ(image.color, Color::Green()) << "an index outside the colours does nothing";

    // The two flickers now list each other, so a reset that followed the links without a stop
    // would recurse for ever.
    sub.subFlickers = {engine::Ref<FlickerBehaviorUI>(&flicker)};
    flicker.ResetImageColor(0);  // a cycle of sub-flickers ends
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
}

TEST_F(VisualBehavioursTest, JitterTextFadesInWithAFadingTrailOfCopiesAroundIt) {
    engine::Random::InitState(30);
    engine::SceneObject& root = world.CreateObject("title", nullptr, false);
    // The text sits on a child while the behaviour sits on the root, so the text object can be
    // copied without copying the behaviour. The copies become children of the root, beside the
    // label.
    engine::SceneObject& label = world.CreateObject("label", &root.GetTransform());
    label.GetTransform().SetPosition({2.0f, 3.0f, 4.0f});
    auto& mesh = label.AddComponent<engine::TextMesh>();
    mesh.color = Color{0.1f, 0.2f, 0.3f, 1.0f};
    auto& jitter = root.AddComponent<JitterTextBehavior>();
    root.SetActive(true);
    world.Step(kDt);

    ASSERT_EQ(jitter.trail.size(), 5u);
    EXPECT_EQ(jitter.textMesh.Get(), &mesh);
    std::vector<float> startAlphas;
    for (const auto& copy : jitter.trail) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetTransform().Parent(), &root.GetTransform());
        const engine::Vector3 p = copy->GetTransform().Position();
        // Copies are scattered by at most 0.75 in x and in y, and keep the label's depth.
        EXPECT_LE(std::fabs(p.x - 2.0f), 0.75f);
        EXPECT_LE(std::fabs(p.y - 3.0f), 0.75f);
        EXPECT_FLOAT_EQ(p.z, 4.0f);
        EXPECT_FLOAT_EQ(copy->color.b, 0.3f);
        startAlphas.push_back(copy->color.a);
        // One step of fading has already run, so the lower bound is 0.1 - 0.25 * 0.25 = 0.0375 and
        // not 0.1.
        EXPECT_GE(copy->color.a, 0.1f - 0.25f * kDt);
        EXPECT_LE(copy->color.a, 0.5f);
    }
    // The text was given an alpha of 1, so it must have been reset to 0 before this first step
    // added 0.75 * 0.25 = 0.1875.
    EXPECT_FLOAT_EQ(mesh.color.a, 0.75f * kDt);

    world.StepFrames(7, kDt);  // two seconds in all
    EXPECT_FALSE(jitter.fadeIn);
    // Six steps of 0.1875 give 1.125, so the fade can run past 1 before it stops; hence a lower
    // bound and not an exact value.
    EXPECT_GE(mesh.color.a, 1.0f);
    // Seven more steps take 7 * 0.0625 = 0.4375 off each copy. The expected value is not clamped:
    // a copy that stood at 0.2 should now be at -0.2375.
    for (std::size_t i = 0; i < jitter.trail.size(); ++i)
        EXPECT_NEAR(jitter.trail[i]->color.a, startAlphas[i] - 7 * 0.25f * kDt, 1e-5f);
}

TEST_F(VisualBehavioursTest, JitterTextOnItsOwnTextObjectRefusesToMakeATrail) {
    engine::SceneObject& label = world.CreateObject("label", nullptr, false);
    label.AddComponent<engine::TextMesh>();
    // Behaviour and text share one object here, so a copy of the text object would carry the
    // behaviour too and could make copies of its own. The count of one at the end shows that no
    // such copy was made.
    auto& jitter = label.AddComponent<JitterTextBehavior>();
    label.SetActive(true);
    world.StepFrames(2, kDt);
    EXPECT_TRUE(jitter.trail.empty());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "no trail is made"));
    EXPECT_EQ(world.FindObjectsOfType<JitterTextBehavior>(true).size(), 1u);
}

TEST_F(VisualBehavioursTest, RandomHueColoursOnceAfterTheRateOrContinuously) {
    engine::Random::InitState(7);
    engine::SceneObject& once = world.CreateObject("once");
    engine::Renderer& onceRenderer = AddRenderer(once);
    // Black marks a material that has not been coloured yet, since the hue under test has full
    // brightness and cannot produce it.
    onceRenderer.material()->SetColor(Color::Black());
    auto& onceHue = once.AddComponent<RandomMaterialHue>();
    // For a behaviour that is not continuous, the rate acts as a delay: nothing has changed after
    // 0.25 s, and the colour is there after 0.75 s.
    onceHue.colorGenerationRate = 0.5f;
    onceHue.alpha = 0.5f;

    engine::SceneObject& looping = world.CreateObject("looping");
    engine::Renderer& loopRenderer = AddRenderer(looping);
    loopRenderer.material()->SetColor(Color::Black());
    auto& loopHue = looping.AddComponent<RandomMaterialHue>();
    loopHue.continuous = true;
    loopHue.saturation = 0.0f;
    loopHue.brightness = 0.25f;

    world.Step(kDt);
    EXPECT_EQ(onceRenderer.material()->color(), Color::Black());
    EXPECT_EQ(loopRenderer.material()->color(), (Color{0.25f, 0.25f, 0.25f, 1.0f}))
        << "no saturation gives grey of the brightness whatever the hue";
    world.StepFrames(2, kDt);
    const Color c = onceRenderer.material()->color();
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // At full saturation and brightness some channel is 1 and some channel is 0 whatever the hue,
    // so the check does not depend on the random number drawn.
    EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f) << "full brightness";
    EXPECT_FLOAT_EQ(std::min({c.r, c.g, c.b}), 0.0f) << "full saturation";
}

TEST_F(VisualBehavioursTest, ScrollersMoveTheirTextureOffsets) {
    engine::SceneObject& belt = world.CreateObject("belt");
    engine::Renderer& beltRenderer = AddRenderer(belt);
    auto& scroll = belt.AddComponent<TorqFramework::ScrollTexture>();
    scroll.scrollSpeed = {1.0f, -2.0f};

    engine::SceneObject& water = world.CreateObject("water");
    engine::Renderer& waterRenderer = AddRenderer(water);
    auto& uv = water.AddComponent<ScrollNormalSimple>();
    uv._SpeedX = 0.5f;
    uv._SpeedY = 2.0f;

    engine::Material shared;
    auto& sharedScroll = world.CreateObject("sky").AddComponent<ScrollUVShared>();
    // The component is given the address of a local material, while the world lives on after the
    // test body. It is therefore destroyed at the end of the test, before the material goes out of
    // scope.
    sharedScroll._target = &shared;
    sharedScroll._SpeedX = 1.0f;

    world.StepFrames(4, kDt);
    const engine::Vector2 belted = beltRenderer.material()->mainTextureOffset();
    EXPECT_FLOAT_EQ(belted.x, 1.0f);
    EXPECT_FLOAT_EQ(belted.y, -2.0f);
    // These scrollers derive the offset from the total time, speed * time, whereas ScrollTexture
    // adds speed * frame time to the offset it already has.
    const float time = engine::Time::time();
    const engine::Vector2 bump = waterRenderer.material()->GetTextureOffset("_BumpMap");
    EXPECT_FLOAT_EQ(waterRenderer.material()->mainTextureOffset().x, time * 0.5f);
    EXPECT_FLOAT_EQ(bump.y, time * 2.0f);
    EXPECT_FLOAT_EQ(shared.mainTextureOffset().x, time);

    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(2, kDt);
    EXPECT_FLOAT_EQ(beltRenderer.material()->mainTextureOffset().x, 1.0f) << "scaled time is paused";
    scroll.unscaledTime = true;
    world.StepFrames(2, kDt);
    // Two real-time frames add 2 * 0.25 * 1 = 0.5 to the 1.0 held so far. The two paused frames
    // before them are not made up for.
    EXPECT_FLOAT_EQ(beltRenderer.material()->mainTextureOffset().x, 1.5f);
    engine::Time::SetTimeScale(1.0f);

    // A shared material outlives the component that scrolls it, so destroying the component has to
    // put the offset back to zero.
    engine::DestroyImmediate(&sharedScroll.GetSceneObject());
    EXPECT_EQ(shared.mainTextureOffset(), (engine::Vector2{0.0f, 0.0f}));
}

TEST_F(VisualBehavioursTest, ScrollUVSimpleWithoutARendererLogsOneError) {
    world.CreateObject("bare").AddComponent<ScrollUVSimple>();
    world.StepFrames(3, kDt);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "ScrollUVSimple"), 1u);
}

}  // namespace
