/*
 * Checks a model that collapses in a series of blasts and a player that spreads sounds over
 * several audio sources. A collapse test builds an inactive model, sets its fields, then activates
 * it, because the first step already sets off the opening blast. It then steps the clock and reads
 * what the blasts left behind: recorded forces and torques, cloned effects, new parents and
 * removed joints. The audio tests read the device's records of what was played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/content/content.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "kit/app/game_controller.h"
#include "kit/destruction/destructible_mesh_behavior.h"
#include "kit/destruction/multiple_audio_source_manager.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::Vector3;
using kit_testing::KitTest;

constexpr float kDt = 1.0f / 32.0f;

class DestructibleMeshTest : public KitTest {
  protected:
    void SetUp() override {
        // A fixed seed makes the random pushes and offsets repeat from run to run.
        engine::Random::InitState(1234);
        auto& content = engine::Content::Get(world);
        content.AddFile("templates/Puff.template.json",
                        R"({"objects": [{"id": 1, "name": "Puff", "components": []}]})");
        content.AddFile("templates/Blast.template.json",
                        R"({"objects": [{"id": 1, "name": "Blast", "components": []}]})");
        puff = content.LoadTemplate("Puff");
        blast = content.LoadTemplate("Blast");
        ASSERT_NE(puff, nullptr);
        ASSERT_NE(blast, nullptr);
    }

    void AddController() {
        engine::SceneObject& o = world.CreateObject("controller");
        controller = &o.AddComponent<GameController>();
    }

    // An inactive model at `at` with jointed pieces at the given local positions.
    DestructibleMeshBehavior& MakeModel(const std::vector<Vector3>& pieceOffsets, Vector3 at = {0, 0, 0}) {
        // Left inactive so that the caller can still set fields and groups; the collapse starts in
        // the first step after SetActive(true).
        model = &world.CreateObject("model", nullptr, false);
        model->GetTransform().SetPosition(at);
        for (std::size_t i = 0; i < pieceOffsets.size(); ++i)
            pieces.push_back(&AddPiece(*model, pieceOffsets[i], i));
        auto& d = model->AddComponent<DestructibleMeshBehavior>();
        d.destructionFX = engine::TemplateRef<>(puff);
        d.destructionLargeFX = engine::TemplateRef<>(blast);
        // Equal limits take the chance out of the lifetime, and 20 s outlasts the tests that do
        // not set their own.
        d.minLifetime = d.maxLifetime = 20.0f;
        return d;
    }

    engine::Rigidbody& AddPiece(engine::SceneObject& parent, Vector3 local, std::size_t index) {
        engine::SceneObject& o = world.CreateObject("piece" + std::to_string(index), &parent.GetTransform());
        o.GetTransform().SetLocalPosition(local);
        o.AddComponent<engine::BoxCollider>();
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        o.AddComponent<engine::ConfigurableJoint>();
        return body;
    }

    std::vector<engine::SceneObject*> Spawned(const std::string& name) const {
        std::vector<engine::SceneObject*> out;
        // Skips empty slots and objects already marked for destruction, so that just the effects
        // still in the world are counted.
        for (auto* o : world.Objects())
            if (o && o->Name() == name + "(Clone)" && !o->IsDestroying()) out.push_back(o);
        return out;
    }

    static float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

    // Every recorded force and torque of the body lies within the given magnitudes.
    static void ExpectPushes(const engine::Rigidbody& body, std::size_t index, float pushMin, float pushMax,
                             float spinMax) {
        // These asserts leave this helper but not the calling test; they keep a missing record
        // from being read out of range.
        ASSERT_GT(body.AddedForces().size(), index);
        ASSERT_GT(body.AddedTorques().size(), index);
        const float push = Length(body.AddedForces()[index].value);
        EXPECT_GE(push, pushMin - 1e-3f);
        EXPECT_LE(push, pushMax + 1e-3f);
        EXPECT_EQ(body.AddedForces()[index].mode, engine::ForceMode::Force);
        EXPECT_LE(Length(body.AddedTorques()[index].value), spinMax + 1e-3f);
    }

    // Runs to the first step at or past an absolute time. With 1/32 s steps, started + 1.7 means
    // 55 steps or 1.71875 s, still before the blast at 1.75 s; started + 1.8 means 58 steps or
    // 1.8125 s. The clock must be advancing, or the loop does not end.
    void StepUntil(float seconds) {
        while (engine::Time::time() < seconds) world.Step(kDt);
    }

    engine::Template* puff = nullptr;
    engine::Template* blast = nullptr;
    GameController* controller = nullptr;
    engine::SceneObject* model = nullptr;
    std::vector<engine::Rigidbody*> pieces;
};

TEST_F(DestructibleMeshTest,
       RandomCollapseBlastsInPlaceThenDetachesEverythingAfterOneAndThreeQuarterSeconds) {
    AddController();
    auto& d = MakeModel({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}});
    // Leaves just the opening blast and the detaching one, hence one Puff at first and two at the
    // end.
    d.extraExplosions = 0;
    model->SetActive(true);
    world.Step(kDt);
    // Taken after the step that set off the first blast, so the waits below count from that blast.
    const float started = engine::Time::time();

    for (engine::Rigidbody* piece : pieces) {
        ASSERT_EQ(piece->AddedForces().size(), 1u);
        ExpectPushes(*piece, 0, 40.0f, 300.0f, 120.0f);
        EXPECT_EQ(piece->GetTransform().Parent(), &model->GetTransform())
            << "the first blast keeps the model";
        EXPECT_NE(piece->GetComponent<engine::ConfigurableJoint>(), nullptr);
    }
    EXPECT_EQ(Spawned("Puff").size(), 1u);
    EXPECT_TRUE(Spawned("Blast").empty());

    StepUntil(started + 1.7f);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(pieces[0]->AddedForces().size(), 1u);

    StepUntil(started + 1.8f);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(Spawned("Puff").size(), 2u);
    for (engine::Rigidbody* piece : pieces) {
        ASSERT_EQ(piece->AddedForces().size(), 2u);
        ExpectPushes(*piece, 1, 40.0f, 300.0f, 120.0f);
        EXPECT_EQ(piece->GetTransform().Parent(), &controller->GetTransform());
        EXPECT_EQ(piece->GetComponent<engine::ConfigurableJoint>(), nullptr);
    }
}

TEST_F(DestructibleMeshTest, ScriptedCollapseReleasesEverySubGroupWithAtMostThreeLargeEffects) {
    for (const bool withLargeEffect : {true, false}) {
        SCOPED_TRACE(withLargeEffect ? "with a large effect" : "without one");
        // The first round destroyed its pieces and MakeModel appends, so the old pointers must go
        // before pieces[0] is read again.
        pieces.clear();
        AddController();
        auto& d = MakeModel({{0, 0, 0}});
        if (!withLargeEffect) d.destructionLargeFX = engine::TemplateRef<>();
        d.groups.emplace_back(pieces[0]);
        std::vector<engine::Rigidbody*> clustered;
        // Four sub-groups, one more than the limit of three large effects, so that the cap shows;
        // they stand at x = 0, 3, 6 and 9 with two pieces each.
        for (std::size_t i = 0; i < 4; ++i) {
            engine::SceneObject& group =
                world.CreateObject("sub" + std::to_string(i), &model->GetTransform());
            group.GetTransform().SetLocalPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
            clustered.push_back(&AddPiece(group, {0, 0, 0}, 10 + i));
            clustered.push_back(&AddPiece(group, {0, 1, 0}, 20 + i));
            d.subGroups.emplace_back(group);
        }
        model->SetActive(true);
        world.StepSeconds(8.0f, kDt);

        EXPECT_TRUE(d.complete);
        // The count reaches 3 even in the round without a large template, so it does not depend on
        // an effect being spawned.
        EXPECT_EQ(d.explosionNum, 3);
        EXPECT_EQ(Spawned("Blast").size(), withLargeEffect ? 4u : 0u)
            << "one at the start, three for sub-groups";
        ASSERT_EQ(pieces[0]->AddedForces().size(), 1u);
        ExpectPushes(*pieces[0], 0, 200.0f, 4000.0f, 490.0f);
        EXPECT_EQ(pieces[0]->GetTransform().Parent(), &model->GetTransform()) << "groups are not detached";
        for (engine::Rigidbody* piece : clustered) {
            ASSERT_EQ(piece->AddedForces().size(), 1u);
            ExpectPushes(*piece, 0, 100.0f, 300.0f, 120.0f);
            EXPECT_EQ(piece->GetTransform().Parent(), &controller->GetTransform());
            EXPECT_EQ(piece->GetComponent<engine::ConfigurableJoint>(), nullptr);
        }

        // Everything this round counts by name goes before the next one, which would otherwise
        // still find the 4 Blast clones; the step carries out the destruction.
        engine::Destroy(&controller->GetSceneObject());
        engine::Destroy(model);
        for (auto* o : Spawned("Blast")) engine::Destroy(o);
        world.Step(kDt);
    }
}

TEST_F(DestructibleMeshTest, BlastOffsetsWithEqualDistancesAreFourOneFourWithRandomSigns) {
    AddController();
    auto& d = MakeModel({});
    d.extraExplosions = 8;
    // Equal limits fix the size of each offset, so just the signs stay random: a distance of 4
    // gives 4 on x and z and 1 on y.
    d.minDistance = d.maxDistance = 4.0f;
    d.randomExplosionsEnabled = true;
    model->SetActive(true);
    world.StepSeconds(4.0f, kDt);

    std::vector<Vector3> centres;
    for (auto* o : Spawned("Blast")) centres.push_back(o->GetTransform().Position());
    for (auto* o : Spawned("Puff")) {
        const Vector3 p = o->GetTransform().Position();
        if (p != Vector3(0, 0, 0)) centres.push_back(p);  // the centre blasts sit on the model
    }
    ASSERT_GT(centres.size(), 8u);
    int negativeX = 0, negativeY = 0, negativeZ = 0;
    for (const Vector3& c : centres) {
        EXPECT_FLOAT_EQ(std::abs(c.x), 4.0f);
        EXPECT_FLOAT_EQ(std::abs(c.y), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(c.z), 4.0f);
        negativeX += c.x < 0;
        negativeY += c.y < 0;
        negativeZ += c.z < 0;
    }
    const int n = static_cast<int>(centres.size());
    // Strictly between 0 and n means that both signs occurred on the axis.
    for (const int negatives : {negativeX, negativeY, negativeZ}) {
        EXPECT_GT(negatives, 0);
        EXPECT_LT(negatives, n);
    }
}

TEST_F(DestructibleMeshTest, TheModelGoesAtThirtySecondsWhileReleasedPiecesLiveOutTheirLifetimes) {
    AddController();
    auto& d = MakeModel({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    d.extraExplosions = 100;  // still blasting at 30 s
    d.maxDistance = 0.0f;     // every blast at the centre
    // 100 further blasts 0.5 s apart would last about 50 s, so the model goes at 30 s because of
    // its age and not because its blasts ran out.
    d.explosionIntervalMin = d.explosionIntervalMax = 0.5f;
    d.minLifetime = d.maxLifetime = 40.0f;
    // Refs turn false when their target is destroyed; the plain reference d must not be used once
    // the model has gone.
    engine::Ref<DestructibleMeshBehavior> alive(d);
    std::vector<engine::Ref<engine::Rigidbody>> released(pieces.begin(), pieces.end());
    model->SetActive(true);
    world.Step(kDt);
    const float started = engine::Time::time();

    StepUntil(started + 29.9f);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(d.complete);
    StepUntil(started + 30.1f);
    EXPECT_FALSE(alive);
    for (const auto& piece : released) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->GetTransform().Parent(), &controller->GetTransform());
    }
    // The first centre blast gave them their 40 s.
    StepUntil(started + 39.9f);
    for (const auto& piece : released) EXPECT_TRUE(piece);
    // The 40 s run from the first blast, not from the model's end at 30 s, which would have kept
    // the pieces until 70 s.
    StepUntil(started + 40.1f);
    for (const auto& piece : released) EXPECT_FALSE(piece);
}

TEST_F(DestructibleMeshTest, WithoutAControllerReleasedPiecesBecomeRootsWhereTheyStood) {
    auto& d = MakeModel({{1, 2, 0}}, {10, 0, 0});
    d.extraExplosions = 0;
    // Together with the model's place at x = 10, the turn makes the world position differ from the
    // local (1, 2, 0), and detaching must keep the world one. That position is read after the
    // turn, because turning the model moves the piece.
    model->GetTransform().SetEulerAngles({0, 90, 0});
    const Vector3 before = pieces[0]->GetTransform().Position();
    model->SetActive(true);
    // The frame of the detaching blast: the push acts from the next fixed step on.
    for (int frame = 0; frame < 200 && !d.complete; ++frame) world.Step(kDt);

    // The loop gives up after 200 frames, 6.25 s, well past the 1.75 s that a collapse without
    // extra blasts takes.
    ASSERT_TRUE(d.complete);
    EXPECT_EQ(pieces[0]->GetTransform().Parent(), nullptr);
    const Vector3 after = pieces[0]->GetTransform().Position();
    EXPECT_NEAR(Length(after - before), 0.0f, 1e-3f);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no kit controller"));
}

class MultipleAudioSourceTest : public KitTest {
  protected:
    // The order of audioSources sets the order of play, and the object names source0, source1 and
    // so on let the records tell them apart.
    MultipleAudioSourceManager& MakePlayer(int sources) {
        engine::SceneObject& o = world.CreateObject("player", nullptr, false);
        auto& player = o.AddComponent<MultipleAudioSourceManager>();
        for (int i = 0; i < sources; ++i) {
            engine::SceneObject& s = world.CreateObject("source" + std::to_string(i), &o.GetTransform());
            player.audioSources.emplace_back(&s.AddComponent<engine::AudioSource>());
        }
        player.volume = 0.5f;
        o.SetActive(true);
        return player;
    }

    // Names come in the order of the device's records, so the result shows both how many sounds
    // were started and on which source.
    std::vector<std::string> OneShotSources() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioDevice::Get(world).Records())
            if (r.action == engine::AudioAction::PlayOneShot) out.push_back(r.object);
        return out;
    }

    engine::AudioClip boom{"boom", 1.0f};
};

TEST_F(MultipleAudioSourceTest, PlaysOnItsSourcesInTurn) {
    auto& player = MakePlayer(3);
    // Four sounds on three sources wrap round: indexes 0, 1, 2, 0, which leaves 1 as the next.
    for (int i = 0; i < 4; ++i) player.PlayAudio(&boom);
    EXPECT_EQ(OneShotSources(), (std::vector<std::string>{"source0", "source1", "source2", "source0"}));
    EXPECT_EQ(player.audioSourceIndex, 1);
    EXPECT_FLOAT_EQ(player.audioSources[0]->volume(), 0.5f);
}

TEST_F(MultipleAudioSourceTest, NoSourcesOrNoClipPlayNothing) {
    auto& none = MakePlayer(0);
    none.PlayAudio(&boom);
    auto& some = MakePlayer(2);
    some.PlayAudio(nullptr);
    EXPECT_TRUE(OneShotSources().empty());
    // A null clip does not use up a turn.
    EXPECT_EQ(some.audioSourceIndex, 0);
}

TEST_F(MultipleAudioSourceTest, ASoundBurstPlaysClipsPerPlayClipsApart) {
    auto& player = MakePlayer(2);
    engine::SceneObject& o = world.CreateObject("model", nullptr, false);
    auto& d = o.AddComponent<DestructibleMeshBehavior>();
    d.multiAudio = player;
    d.audioClips.emplace_back(&boom);
    d.clipsPerPlay = 3;
    d.delayBetweenClips = 0.25f;
    // With the component disabled, the sounds counted below come from the direct call alone; the
    // burst still runs its delays.
    d.SetEnabled(false);  // no collapse of its own
    o.SetActive(true);
    d.PlaySfxSequence();
    EXPECT_EQ(OneShotSources().size(), 1u);
    world.StepSeconds(0.2f, kDt);
    EXPECT_EQ(OneShotSources().size(), 1u);
    // The clips come at 0, 0.25 and 0.5 s. The total of 0.8 s would also take in a fourth at 0.75
    // s, so a count of 3 shows that the burst has ended.
    world.StepSeconds(0.6f, kDt);
    EXPECT_EQ(OneShotSources().size(), 3u);
}

}  // namespace
