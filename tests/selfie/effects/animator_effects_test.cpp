/*
 * Drives four effect components in a simulated world and checks what they leave on an animator, a
 * flame object or a jaw transform. MakeHead returns its object inactive, so components and their
 * fields are set up before SetActive(true) lets them run. From then on a test writes a blend shape
 * weight, steps the world and reads the result, in that order, since the step is what evaluates
 * the weight. The screen effect controller is the exception: it is called directly and read
 * without a step.
 */
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "selfie/effects/breath_fire.h"
#include "selfie/effects/jaw_rotation_normalizer.h"
#include "selfie/effects/pyrant_screen_effect_controller.h"
#include "selfie/effects/selfie_effect_trigger.h"
#include "tests/selfie/effects/effects_fixture.h"

namespace {

using selfie_testing::EffectsTest;
using namespace Zorbel::SelfieMode;

// Start, end or keep: the comparisons are strict on both sides of the threshold.
struct ThresholdCase {
    bool before;
    float weight;
    bool after;
};
constexpr ThresholdCase kThresholdCases[] = {
    {false, 120.5f, true},  {true, 120.5f, true}, {true, 119.5f, false},
    {false, 119.5f, false}, {true, 120.0f, true}, {false, 120.0f, false},
};

TEST_F(EffectsTest, SelfieTriggerStartsAboveTheThresholdEndsBelowAndKeepsItAtIt) {
    engine::SceneObject& head = MakeHead("Head");
    auto& trigger = head.AddComponent<SelfieEffectTrigger>();
    trigger.targetBlendShapeIndex = 2;  // rend left empty: the mesh on the object
    head.SetActive(true);
    world.Step();
    for (const ThresholdCase& c : kThresholdCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.before << " at " << c.weight);
        // All rows share one head, so the flag is forced to its starting value instead of being
        // inherited: the third row ends false, yet the fifth has to begin true.
        Anim(head).SetBool("Activated", c.before);
        Mesh(head).SetBlendShapeWeight(2, c.weight);
        world.Step();
        EXPECT_EQ(Anim(head).GetBool("Activated"), c.after);
    }
}

TEST_F(EffectsTest, SelfieTriggerClearsItsFlagWhenDisabledOrEnabled) {
    engine::SceneObject& head = MakeHead("Head");
    auto& trigger = head.AddComponent<SelfieEffectTrigger>();
    head.SetActive(true);
    world.Step();
    Mesh(head).SetBlendShapeWeight(0, 130.0f);
    world.Step();
    ASSERT_TRUE(Anim(head).GetBool("Activated"));
    // No step lies between this call and the check, so the flag has to fall inside SetEnabled
    // itself.
    trigger.SetEnabled(false);
    EXPECT_FALSE(Anim(head).GetBool("Activated"));
    // Raised by hand while the trigger is off, so the clear seen next can only come from enabling.
    // Again there is no step, because the weight is still 130 and would raise the flag anew.
    Anim(head).SetBool("Activated", true);
    trigger.SetEnabled(true);
    EXPECT_FALSE(Anim(head).GetBool("Activated"));
}

TEST_F(EffectsTest, SelfieTriggerWatchesTheMeshInItsFieldAndIdlesWithoutOne) {
    engine::SceneObject& other = world.CreateObject("Other");
    auto& otherMesh = other.AddComponent<engine::SkinnedMeshRenderer>();
    otherMesh.blendShapeCount = 4;
    engine::SceneObject& head = MakeHead("Head");
    head.AddComponent<SelfieEffectTrigger>().rend.Reset(&otherMesh);
    world.CreateObject("Bare").AddComponent<SelfieEffectTrigger>();  // no mesh, no animator
    head.SetActive(true);
    otherMesh.SetBlendShapeWeight(0, 130.0f);
    world.StepFrames(2);
    EXPECT_TRUE(Anim(head).GetBool("Activated"));
    // The two meshes trade places: the one in the field drops to 0 while the head's own rises to
    // 130. A trigger reading the wrong mesh would keep the flag up.
    otherMesh.SetBlendShapeWeight(0, 0.0f);
    Mesh(head).SetBlendShapeWeight(0, 130.0f);
    world.Step();
    EXPECT_FALSE(Anim(head).GetBool("Activated")) << "the field's mesh, not the object's own";
    // The trigger on the bare object has run for the same three frames, so these counts show that
    // it idles without logging.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(EffectsTest, BreathFireLightsAboveFiftyAndGoesOutBelowIt) {
    engine::SceneObject& head = MakeHead("Head");
    engine::SceneObject& flame =
        world.CreateObject("Fire", &head.GetTransform(), false);  // out, as in the scene
    auto& particles = flame.AddComponent<engine::ParticleSystem>();
    auto& fire = head.AddComponent<BreathFire>();
    fire.fire.Reset(&particles);
    head.SetActive(true);
    world.Step();
    struct Step {
        float weight;
        bool burning;
    };
    // The order of the steps matters. 50 comes once after 55, while burning, and once after 45,
    // while out, and each time the state stays as it was. The last step, 50.5, shows that lighting
    // needs only slightly more than 50.
    for (const Step& s : {Step{40.0f, false}, Step{55.0f, true}, Step{50.0f, true}, Step{45.0f, false},
                          Step{50.0f, false}, Step{50.5f, true}}) {
        SCOPED_TRACE(s.weight);
        Mesh(head).SetBlendShapeWeight(BreathFire::kBlendShape, s.weight);
        world.Step();
        // The flame object's active flag and the component's own state are both compared, so
        // neither can change without the other.
        EXPECT_EQ(flame.ActiveSelf(), s.burning);
        EXPECT_EQ(fire.IsFire(), s.burning);
    }
}

TEST_F(EffectsTest, BreathFireWithoutFireKeepsItsState) {
    engine::SceneObject& head = MakeHead("Head");
    // The fire field stays empty. The weight of 80 is well past 50, but with nothing to light the
    // component must not report that it burns.
    auto& fire = head.AddComponent<BreathFire>();
    head.SetActive(true);
    Mesh(head).SetBlendShapeWeight(BreathFire::kBlendShape, 80.0f);
    world.StepFrames(2);
    EXPECT_FALSE(fire.IsFire());
}

// Factor 30 at weight 100 turns the jaw to (30, 180, 180), or (30, 0, 180) for the Pyrant head.
// Euler angles read back are ambiguous, so the turned axes are compared, worked out by hand for
// the z, then x, then y order: z by 180 flips x and y; x by 30 tips up towards forward.
TEST_F(EffectsTest, JawFollowsTheMouthAsAZeroLengthRotation) {
    const float s = 0.5f;        // sin 30
    const float c = 0.8660254f;  // cos 30
    struct Case {
        bool isPyrant;
        engine::Vector3 forward;
        engine::Vector3 up;
    };
    // For the plain head, forward (0, 0, 1) is unmoved by z, becomes (0, -0.5, 0.866) by x, and y
    // by 180 turns that to (0, -0.5, -0.866). The Pyrant head has no y turn, so its forward z
    // stays positive.
    for (const Case& k :
         {Case{false, {0.0f, -s, -c}, {0.0f, -c, s}}, Case{true, {0.0f, -s, c}, {0.0f, -c, -s}}}) {
        SCOPED_TRACE(k.isPyrant);
        engine::SceneObject& head = MakeHead("Head");
        engine::SceneObject& jawObject = world.CreateObject("Jaw", &head.GetTransform());
        auto& jaw = jawObject.AddComponent<JawRotationNormalizer>();
        jaw.normalizationFactor = 30.0f;
        jaw.isPyrant = k.isPyrant;
        // A shape other than 0, so a component that ignored blendIndex would read the wrong weight
        // and leave the jaw without its 30 degrees.
        jaw.blendIndex = 1;
        jaw.smr.Reset(&Mesh(head));
        head.SetActive(true);
        Mesh(head).SetBlendShapeWeight(1, 100.0f);
        world.Step();
        const engine::Quaternion q = jawObject.GetTransform().LocalRotation();
        const engine::Vector3 forward = q * engine::Vector3(0.0f, 0.0f, 1.0f);
        const engine::Vector3 up = q * engine::Vector3(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(forward[i], k.forward[i], 1e-4f) << "forward " << i;
            EXPECT_NEAR(up[i], k.up[i], 1e-4f) << "up " << i;
        }
    }
}

TEST_F(EffectsTest, JawFollowsHalfAnOpeningAndWithoutMeshStaysPut) {
    engine::SceneObject& head = MakeHead("Head");
    auto& jaw = head.AddComponent<JawRotationNormalizer>();
    jaw.normalizationFactor = 30.0f;
    jaw.isPyrant = true;
    // This one gets a factor but no mesh, so it has no weight to turn by.
    engine::SceneObject& idleObject = world.CreateObject("Idle");
    idleObject.AddComponent<JawRotationNormalizer>().normalizationFactor = 30.0f;
    jaw.smr.Reset(&Mesh(head));
    head.SetActive(true);
    // Half of the full weight gives 30 x 50 / 100 = 15 degrees.
    Mesh(head).SetBlendShapeWeight(0, 50.0f);
    world.Step();
    // (15, 0, 180): forward tips down by 15 degrees.
    const engine::Vector3 forward = head.GetTransform().LocalRotation() * engine::Vector3(0.0f, 0.0f, 1.0f);
    // These are -sin 15 and cos 15; the turn about z does not move the forward axis.
    EXPECT_NEAR(forward.y, -0.2588190f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.9659258f, 1e-4f);
    const engine::Quaternion still = idleObject.GetTransform().LocalRotation();
    // A unit quaternion with w of 1 is the identity, so checking w alone proves that there was no
    // turn.
    EXPECT_FLOAT_EQ(still.w, 1.0f);
}

TEST_F(EffectsTest, PyrantOverlayPlaysByItsActivatedFlag) {
    engine::SceneObject& overlay = MakeHead("Overlay");
    auto& effect = overlay.AddComponent<PyrantScreenEffectController>();
    overlay.SetActive(true);
    // Neither call is followed by a step, so the flag has to change within StartEffect and
    // EndEffect themselves.
    effect.StartEffect();
    EXPECT_TRUE(Anim(overlay).GetBool("Activated"));
    effect.EndEffect();
    EXPECT_FALSE(Anim(overlay).GetBool("Activated"));
}

}  // namespace
