/*
 * Runs the transform show on a small scene and checks when and how each part changes, then checks
 * the comet and ray flyers alone. ShowTest builds the scene in Build, starts the show with Begin
 * and advances it in fixed frames with RunTo, which also notes when comets and rays first appear.
 * The tests read the results from the fixture's own materials, overlay and starburst, so Build has
 * to come before Begin or StartSequence. FlyerTest seeds the engine's random generator, repeats
 * the controllers' draws and compares the flight with them. Expected times count from
 * StartSequence and allow a few frames of lateness.
 */
#include "selfie/show/transform_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "selfie/heads/character_manager.h"
#include "selfie/show/flyer_controllers.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using H = SelfieModeHeads;

// Fixed frame length in seconds. Every time in these tests is reached in steps of this size, so a
// change here also changes the tolerances built from it.
constexpr float kDt = 0.02f;
// Each link of a timeline (a wait, or a tween made by a callback) may start one frame late.
constexpr float Links(int count) {
    return static_cast<float>(count) * kDt;
}
// Three links, 3 * 0.02 = 0.06 s: the usual allowance for an event to be late.
constexpr float kSlack = Links(3);

// clang-format off
const char* kCometTemplate = R"({"objects": [{"id": 1, "name": "Comet", "components": [
    {"id": 2, "type": "engine.RectTransform"}, {"id": 3, "type": "engine.CanvasGroup"},
    {"id": 4, "type": "Zorbel.SelfieMode.CometController", "fields": {"myRT": {"ref": 2}, "myCG": {"ref": 3}}}]}]})";
const char* kRayTemplate = R"({"objects": [{"id": 1, "name": "Ray", "components": [
    {"id": 2, "type": "engine.RectTransform"}, {"id": 3, "type": "engine.CanvasGroup"},
    {"id": 4, "type": "Zorbel.SelfieMode.RayController", "fields": {"myRT": {"ref": 2}, "myCG": {"ref": 3}}}]}]})";
// clang-format on

// The show's scene: an overlay, a starburst, templates, a spawn point and a roster whose current
// head is hidden, with a skinned mesh and a sprite below it, each with a material of its own.
class ShowTest : public selfie_testing::SelfieTest {
  protected:
    // Locking every head first means that the head Build unlocks is the only one available, and
    // therefore the current one. The sprite's cutoff starts at 0.25, which is neither the hidden
    // value 1 nor the shown value 0, so a cutoff that nobody touched can be told apart from one
    // that was driven.
    void SetUp() override {
        SelfieTest::SetUp();
        for (H head : Globals::SelfieModeHeads()) Globals::SaveData().SetIsHeadUnlocked(head, false);
        Files().AddFile("templates/Comet.template.json", kCometTemplate);
        Files().AddFile("templates/Ray.template.json", kRayTemplate);
        meshMaterial.SetFloat(TransformEffect::kDissolveProperty, 0.0f);
        spriteMaterial.SetFloat(TransformEffect::kCutoffProperty, 0.25f);
    }

    // The roster with one head (unlocked, so current) and the effect, awoken and started.
    void Build(std::optional<H> head = H::CRYSTAK, bool withMesh = true, bool withSprite = true) {
        if (head) {
            Globals::SaveData().SetIsHeadUnlocked(*head, true);
            // Created inactive so that the roster does not wake before its head table is filled;
            // SetActive(true) below wakes it.
            engine::SceneObject& rosterObject = world.CreateObject("Characters", nullptr, false);
            auto& roster = rosterObject.AddComponent<CharacterManager>();
            headObject = &world.CreateObject("Head", &rosterObject.GetTransform());
            engine::SceneObject& body = world.CreateObject("Body", &headObject->GetTransform());
            if (withMesh) {
                mesh = &body.AddComponent<engine::SkinnedMeshRenderer>();
                mesh->sharedMaterial.Reset(&meshMaterial);
            }
            // The sprite sits one level below the body, so the effect has to search the whole
            // subtree of the head to find it.
            if (withSprite) {
                engine::SceneObject& spriteObject = world.CreateObject("Sprite", &body.GetTransform());
                spriteObject.AddComponent<engine::SpriteRenderer>().sharedMaterial.Reset(&spriteMaterial);
            }
            // The table is indexed by the head's enum value, so the slot must match the head that
            // was unlocked above.
            roster.m_alienHeadObjects[static_cast<std::size_t>(*head)].Reset(headObject);
            rosterObject.SetActive(true);
            headObject->SetActive(false);  // hidden until the driver shows it
        }

        overlay = &world.CreateObject("Overlay").AddComponent<engine::CanvasGroup>();
        engine::SceneObject& burst = world.CreateObject("Starburst");
        burstGroup = &burst.AddComponent<engine::CanvasGroup>();
        burstRect = &burst.AddComponent<engine::RectTransform>();
        // ResetPutsTheStarburstAndOverlayBack expects exactly this size again after Cleanup.
        burstRect->SetSizeDelta(engine::Vector2(300.0f, 200.0f));
        spawnPoint = &world.CreateObject("Spawn Point");

        // Inactive until all references are set, because waking and starting the effect may
        // already use them. The step at the end lets it start before a test calls it.
        engine::SceneObject& effectObject = world.CreateObject("Transform Effect", nullptr, false);
        effect = &effectObject.AddComponent<TransformEffect>();
        effect->transformCG.Reset(overlay);
        effect->starburst.Reset(&burst);
        effect->cometTemplate.Reset(Files().LoadTemplate("Comet"));
        effect->rayTemplate.Reset(Files().LoadTemplate("Ray"));
        effect->spawnPoint.Reset(&spawnPoint->GetTransform());
        effectObject.SetActive(true);
        world.Step(kDt);
    }

    // Steps until `seconds` have passed since the show began (StartSequence sets the start).
    void RunTo(float seconds) {
        // The target is a time since the start, not an amount to add, so a time already passed
        // steps nothing. The half frame absorbs rounding in the summed time: RunTo(0.06) from 0
        // steps at 0, 0.02 and 0.04, then stops because 0.06 + 0.01 is not below 0.06.
        while (elapsed + kDt * 0.5f < seconds) {
            world.Step(kDt);
            elapsed += kDt;
            Watch();
        }
    }
    // The character is looked up and hidden before the sequence starts. The clock is set back so
    // that later RunTo targets count from this call.
    void Begin() {
        effect->InitializeCharacter();
        effect->StartSequence();
        elapsed = 0.0f;
    }

    // Notes the times at which comets and rays first appear under the spawn point.
    void Watch() {
        for (engine::Transform* child : spawnPoint->GetTransform().Children()) {
            engine::SceneObject& object = child->GetSceneObject();
            // An instance id is inserted only once, so an object counts on the first frame it is
            // seen and not on the later frames of its flight. The last times are therefore those
            // of the latest spawn.
            if (!seen.insert(object.GetInstanceID()).second) continue;
            if (object.GetComponent<CometController>()) {
                if (!firstComet) firstComet = elapsed;
                lastComet = elapsed;
            } else if (object.GetComponent<RayController>()) {
                if (!firstRay) firstRay = elapsed;
                lastRay = elapsed;
            }
        }
    }

    // Read from the fixture's material and not through the effect, so the value can still be
    // checked after the effect is destroyed.
    float Dissolve() const { return meshMaterial.GetFloat(TransformEffect::kDissolveProperty); }
    float Cutoff() const { return spriteMaterial.GetFloat(TransformEffect::kCutoffProperty); }

    engine::Material meshMaterial;
    engine::Material spriteMaterial;
    engine::SceneObject* headObject = nullptr;
    engine::SkinnedMeshRenderer* mesh = nullptr;
    engine::CanvasGroup* overlay = nullptr;
    engine::CanvasGroup* burstGroup = nullptr;
    engine::RectTransform* burstRect = nullptr;
    engine::SceneObject* spawnPoint = nullptr;
    TransformEffect* effect = nullptr;
    float elapsed = 0.0f;
    std::set<int> seen;
    // Empty until a flyer of that kind has been seen, so tests must check them before
    // dereferencing.
    std::optional<float> firstComet, lastComet, firstRay, lastRay;
};

// One dissolve setting and the time at which effects are allowed again. The dissolve waits two
// seconds plus the delay, so until = 2 + delay + duration: 2 + 1 + 0.5 = 3.5 for the short case.
struct TimingCase {
    const char* name;
    float delay;
    float duration;
    bool withMesh;
    float until;
};

class ShowTimingTest : public ShowTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ShowTimingTest, EffectsAreBlockedFromTheCallUntilTheDissolveEnds) {
    const TimingCase& c = GetParam();
    Build(H::CRYSTAK, c.withMesh);
    effect->dissolveDelay = c.delay;
    effect->dissolveDuration = c.duration;
    EXPECT_TRUE(effect->allowEffects);
    Begin();
    // Blocking starts with the call itself, before any frame has been stepped.
    EXPECT_FALSE(effect->allowEffects);
    // Checking 0.1 s before the end and 0.06 s after it pins the release to the end of the
    // dissolve, with or without a mesh.
    RunTo(c.until - 0.1f);
    EXPECT_FALSE(effect->allowEffects);
    RunTo(c.until + kSlack);
    EXPECT_TRUE(effect->allowEffects);
}

INSTANTIATE_TEST_SUITE_P(Dissolves, ShowTimingTest,
                         ::testing::Values(TimingCase{"Defaults", 2.0f, 1.0f, true, 5.0f},
                                           TimingCase{"ShortDissolve", 1.0f, 0.5f, true, 3.5f},
                                           TimingCase{"HeadWithoutAMesh", 2.0f, 1.0f, false, 5.0f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ShowTest, TheHeadIsHiddenAtStartAndDissolvesInOverTheDissolve) {
    Build();
    effect->InitializeCharacter();
    EXPECT_EQ(effect->character.Get(), headObject);
    EXPECT_EQ(effect->characterSkinnedMeshRenderer.Get(), mesh) << "found below the hidden head";
    EXPECT_FLOAT_EQ(Dissolve(), 1.0f);
    effect->StartSequence();
    // With a delay of 2 s and a duration of 1 s the dissolve runs from 4 s to 5 s. One frame
    // before 4 s the head must still be fully hidden, at 1; halfway, at 4.5 s, the value lies
    // strictly between the ends.
    RunTo(4.0f - kDt);
    EXPECT_FLOAT_EQ(Dissolve(), 1.0f);
    RunTo(4.5f);
    EXPECT_GT(Dissolve(), 0.0f);
    EXPECT_LT(Dissolve(), 1.0f);
    RunTo(5.0f + kSlack);
    EXPECT_FLOAT_EQ(Dissolve(), 0.0f);
}

// The cutoff flag says whether the sprite's cutoff should be driven from 1 to 0 or stay at its
// initial 0.25.
struct CutoffCase {
    const char* name;
    H head;
    bool withMesh;
    bool cutoff;
};

class ShowCutoffTest : public ShowTest, public ::testing::WithParamInterface<CutoffCase> {};

TEST_P(ShowCutoffTest, TheCutoffIsTouchedOnlyForTheClassicPyrant) {
    const CutoffCase& c = GetParam();
    Build(c.head, c.withMesh);
    // For the classic head the cutoff jumps to 1 here, before the sequence starts, so the sprite
    // is hidden along with the mesh.
    effect->InitializeCharacter();
    EXPECT_FLOAT_EQ(Cutoff(), c.cutoff ? 1.0f : 0.25f);
    effect->StartSequence();
    RunTo(4.5f);
    if (c.cutoff) {
        EXPECT_GT(Cutoff(), 0.0f);
        EXPECT_LT(Cutoff(), 1.0f);
    } else {
        EXPECT_FLOAT_EQ(Cutoff(), 0.25f);
    }
    RunTo(5.0f + kSlack);
    EXPECT_FLOAT_EQ(Cutoff(), c.cutoff ? 0.0f : 0.25f);
    EXPECT_TRUE(effect->allowEffects);
}

INSTANTIATE_TEST_SUITE_P(Heads, ShowCutoffTest,
                         ::testing::Values(CutoffCase{"ClassicPyrant", H::CLASSIC_PYRANT, true, true},
                                           // the sprite fades in without a mesh too
                                           CutoffCase{"ClassicPyrantWithoutAMesh", H::CLASSIC_PYRANT, false,
                                                      true},
                                           // a sprite on another head is left alone
                                           CutoffCase{"OtherHeadWithASprite", H::PYRANT, true, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ShowTest, WithoutAHeadObjectTheShowRunsWithoutADissolve) {
    Build(std::nullopt);
    effect->InitializeCharacter();
    EXPECT_EQ(effect->character.Get(), nullptr);
    EXPECT_EQ(effect->characterSkinnedMeshRenderer.Get(), nullptr);
    EXPECT_EQ(effect->characterSpriteRenderer.Get(), nullptr);
    effect->StartSequence();
    RunTo(6.0f);
    // Resetting must also cope with the character and both renderers being null.
    effect->ResetCharacter();
    EXPECT_TRUE(effect->allowEffects);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(ShowTest, ALongStarburstMovesTheSpawnersButNotTheClosingBurst) {
    Build();
    // This is a duration in seconds. The overlay appears at 2.0 s and the starburst begins at 2.1
    // s, so its peak comes at 2.1 + 1.0 = 3.1 s. The closing burst stays at 5.1 s, and the overlay
    // goes 0.3 s later, at 5.4 s.
    effect->starburstInSpeed = 1.0f;
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    EXPECT_FALSE(overlay->interactable);
    EXPECT_FALSE(overlay->blocksRaycasts);
    Begin();
    RunTo(2.0f - kDt);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    RunTo(2.0f + kSlack);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    RunTo(3.1f + kSlack);
    EXPECT_NEAR(burstRect->GetTransform().LocalScale().x, 12.0f, 1e-3f) << "grown at the peak";
    RunTo(5.1f - kDt);
    EXPECT_FLOAT_EQ(burstGroup->alpha(), 0.0f) << "faded out after the peak";
    RunTo(5.1f + Links(6));  // four waits, then the fade's own first pass and one more frame
    EXPECT_GT(burstGroup->alpha(), 0.0f) << "the closing burst";
    RunTo(5.4f - kDt);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    RunTo(5.4f + Links(5));
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    // By now the last flyer must be gone: spawning stops at about 5.1 s, a flight takes up to 3 s
    // and the fade 0.25 s, which makes about 8.35 s plus a few frames. An earlier time here could
    // fail on a long flight.
    RunTo(9.0f);
    EXPECT_NEAR(burstRect->GetTransform().LocalScale().x, 2.0f, 1e-3f);

    // Stops the test if a kind of flyer never appeared, since the checks below dereference all
    // four times.
    ASSERT_TRUE(firstComet && lastComet && firstRay && lastRay);
    EXPECT_GE(*firstComet, 3.1f - kDt);
    EXPECT_LE(*firstComet, 3.1f + kSlack);
    EXPECT_GE(*firstRay, 3.1f - kDt);
    EXPECT_LE(*firstRay, 3.1f + kSlack);
    // Spawners stop once three seconds have passed since the starburst began at 2.1 s.
    EXPECT_GE(*lastComet, 5.1f - 0.1f - kDt);
    // The lower bounds leave room for the gap between spawns: the last comet may come up to 0.1 s
    // before the stop and the last ray up to 0.3 s, each plus one frame.
    EXPECT_LE(*lastComet, 5.1f + kSlack);
    EXPECT_GE(*lastRay, 5.1f - 0.3f - kDt);
    EXPECT_LE(*lastRay, 5.1f + kSlack);
    EXPECT_TRUE(spawnPoint->GetTransform().Children().empty()) << "every comet and ray removed itself";
}

TEST_F(ShowTest, TheClosingBurstNeverComesBeforeThePeak) {
    Build();
    // The dissolve ends at 2 + 0.2 + 0.2 = 2.4 s, well before the peak. The closing burst then
    // waits for the peak, and the overlay goes 0.3 s after it, at 3.4 s.
    effect->dissolveDelay = 0.2f;
    effect->dissolveDuration = 0.2f;
    effect->starburstInSpeed = 1.0f;  // the peak at 3.1 s, after the dissolve has ended
    Begin();
    RunTo(3.1f + 0.3f - kDt);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    RunTo(3.1f + 0.3f + Links(5));
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(ShowTest, ResetPutsTheStarburstAndOverlayBack) {
    Build();
    Begin();
    // Stops between the closing burst at 5.1 s and the overlay's end at 5.4 s, so Cleanup has to
    // undo a show that is still running.
    RunTo(5.2f);
    // Overwritten in the middle of the show, so the size can only return if the effect remembered
    // it from earlier.
    burstRect->SetSizeDelta(engine::Vector2(1.0f, 1.0f));
    overlay->interactable = true;
    effect->Cleanup();
    EXPECT_FLOAT_EQ(burstGroup->alpha(), 0.0f);
    EXPECT_EQ(burstRect->sizeDelta(), engine::Vector2(300.0f, 200.0f));
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    EXPECT_FALSE(overlay->interactable);
    EXPECT_FALSE(overlay->blocksRaycasts);
}

TEST_F(ShowTest, AnEffectDestroyedMidwayLeavesTheHeadShown) {
    Build(H::CLASSIC_PYRANT);
    Begin();
    RunTo(3.0f);  // the head is hidden and its dissolve not begun
    ASSERT_FLOAT_EQ(Dissolve(), 1.0f);
    ASSERT_FLOAT_EQ(Cutoff(), 1.0f);
    engine::Destroy(effect);
    // Runs well past 5 s, when the dissolve would have ended. Only the final values are pinned,
    // not how soon after the destruction they are reached.
    RunTo(7.0f);
    EXPECT_FLOAT_EQ(Dissolve(), 0.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
}

class FlyerTest : public selfie_testing::SelfieTest {
  protected:
    // Builds a flyer on an inactive object so that its references are set before it wakes. The
    // alpha of 0 and the position (5, 5, 5) are values the controller must replace, which shows
    // that it sets both itself.
    template <class T>
    T& MakeFlyer() {
        engine::SceneObject& object = world.CreateObject("Flyer", nullptr, false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        auto& group = object.AddComponent<engine::CanvasGroup>();
        group.SetAlpha(0.0f);
        auto& flyer = object.AddComponent<T>();
        flyer.myRT.Reset(&rect);
        flyer.myCG.Reset(&group);
        object.GetTransform().SetLocalPosition(engine::Vector3(5.0f, 5.0f, 5.0f));
        object.SetActive(true);
        return flyer;
    }
};

TEST_F(FlyerTest, SignedCoordinatesAreWholeAndNeverNearTheCentre) {
    engine::Random::InitState(7);
    bool negative = false, positive = false;
    for (int i = 0; i < 500; ++i) {
        const float x = CometController::randomX();
        const float y = RayController::randomY();
        // Whole-number ranges leave out their upper end, so Range(600, 1800) gives at most 1799
        // and Range(1000, 3000) at most 2999, each before the sign is chosen.
        EXPECT_GE(std::fabs(x), 600.0f);
        EXPECT_LE(std::fabs(x), 1799.0f);
        EXPECT_GE(std::fabs(y), 1000.0f);
        EXPECT_LE(std::fabs(y), 2999.0f);
        EXPECT_EQ(x, std::floor(x));
        (x < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(FlyerTest, ACometFliesToItsSeededTargetAndGoesAfterItsFade) {
    for (std::uint32_t seed : {1u, 42u, 9001u}) {
        SCOPED_TRACE(seed);
        // The draws in the comet's order: x, its sign, y, its sign, the duration.
        engine::Random::InitState(seed);
        float x = static_cast<float>(engine::Random::Range(600, 1800));
        if (engine::Random::Value() > 0.5f) x = -x;
        float y = static_cast<float>(engine::Random::Range(1000, 3000));
        if (engine::Random::Value() > 0.5f) y = -y;
        const float duration = engine::Random::Range(0.5f, 3.0f);

        // The same seed again, so the comet draws the very numbers computed above. This holds only
        // while the controller draws in the same order and nothing else draws in between.
        engine::Random::InitState(seed);
        CometController& comet = MakeFlyer<CometController>();
        // The reference turns false once the object is destroyed. The plain C++ references to the
        // comet and its transform do not, so the object is checked before they are used.
        engine::Ref<engine::SceneObject> object(&comet.GetSceneObject());
        engine::Transform& transform = comet.GetTransform();
        world.Step(kDt);
        EXPECT_EQ(transform.LocalPosition(), engine::Vector3(0.0f)) << "starts at the spawn point";
        float t = kDt;
        // Stops about a frame before the flight ends, where the alpha must still be 0.5 because
        // the fade has not begun.
        while (t < duration - kDt) {
            world.Step(kDt);
            t += kDt;
        }
        ASSERT_TRUE(object);
        EXPECT_NEAR(comet.myCG->alpha(), 0.5f, 1e-4f);
        while (t < duration + kSlack) {
            world.Step(kDt);
            t += kDt;
        }
        ASSERT_TRUE(object);
        EXPECT_NEAR(transform.LocalPosition().x, x, 1e-2f);
        EXPECT_NEAR(transform.LocalPosition().y, y, 1e-2f);
        // The fade lasts 0.25 s after the flight. The object must still exist 0.06 s before that
        // ends and be gone 0.12 s after it.
        while (t < duration + 0.25f - kSlack) {
            world.Step(kDt);
            t += kDt;
        }
        EXPECT_TRUE(object) << "still fading";
        while (t < duration + 0.25f + 2 * kSlack) {
            world.Step(kDt);
            t += kDt;
        }
        EXPECT_FALSE(object);
    }
}

TEST_F(FlyerTest, ARayStretchesFromUnitScaleWithARandomRollAndRemovesItself) {
    engine::Random::InitState(3);
    // A ray draws its roll first and its duration second. Swapping them would give both checks the
    // wrong numbers.
    const float roll = engine::Random::Range(0.0f, 360.0f);
    const float duration = engine::Random::Range(0.5f, 3.0f);
    engine::Random::InitState(3);
    RayController& ray = MakeFlyer<RayController>();
    engine::Ref<engine::SceneObject> object(&ray.GetSceneObject());
    engine::Transform& transform = ray.GetTransform();
    world.Step(kDt);
    EXPECT_EQ(transform.LocalPosition(), engine::Vector3(0.0f));
    EXPECT_NEAR(transform.LocalScale().y, 1.0f, 1e-5f);
    // A roll about z turns the up axis (0, 1, 0) into (-sin, cos, 0); a roll of 90 degrees would
    // give (-1, 0, 0).
    const engine::Vector3 up = transform.LocalRotation() * engine::Vector3(0.0f, 1.0f, 0.0f);
    const float radians = roll * 3.14159265f / 180.0f;
    EXPECT_NEAR(up.x, -std::sin(radians), 1e-4f);
    EXPECT_NEAR(up.y, std::cos(radians), 1e-4f);

    float t = kDt;
    while (t < duration + kSlack) {
        world.Step(kDt);
        t += kDt;
    }
    // Only the length grows, from 1 to 10; the thickness stays at 1 for the whole flight.
    EXPECT_NEAR(transform.LocalScale().x, 10.0f, 1e-3f);
    EXPECT_NEAR(transform.LocalScale().y, 1.0f, 1e-5f);
    while (t < duration + 0.25f + 2 * kSlack) {
        world.Step(kDt);
        t += kDt;
    }
    EXPECT_FALSE(object);
}

}  // namespace
