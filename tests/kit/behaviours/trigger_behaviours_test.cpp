/*
 * Checks components that react to trigger volumes and pointer events by calling their handlers
 * directly, with colliders that matter only for their object's tag. The door test runs a real
 * two-state animator, because the trigger it sets is cleared by the transition. The collectable
 * tests follow an object's removal and the effect it leaves. The forwarding fixture sends pointer
 * events to a source object, whose forwarder passes them to a recorder on a sink, and steps the
 * world where a per-frame guard has to be cleared.
 */
#include "kit/behaviours/trigger_behaviours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::PointerEventKind;
using kit_testing::KitTest;

constexpr float kDt = 1.0f / 32.0f;

class TriggerBehavioursTest : public KitTest {
  protected:
    // Makes a new object on each call and uses the tag as its name too, so repeated calls with one
    // tag give separate colliders.
    engine::Collider& ColliderTagged(const char* tag) {
        engine::SceneObject& o = world.CreateObject(tag);
        o.SetTag(tag);
        return o.AddComponent<engine::BoxCollider>();
    }
};

// Notes every pointer event it receives by kind.
class PointerRecorder : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
  public:
    std::vector<std::string> received;
    void OnPointerEnter(engine::PointerEventData&) override { received.push_back("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { received.push_back("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { received.push_back("down"); }
    void OnPointerUp(engine::PointerEventData&) override { received.push_back("up"); }
    void OnPointerClick(engine::PointerEventData&) override { received.push_back("click"); }
};

TEST_F(TriggerBehavioursTest, TriggerEnteredActionRaisesItsEventForAnyCollider) {
    auto& action = world.CreateObject("zone").AddComponent<TriggerEnteredAction>();
    int raised = 0;
    action.onTriggerEntered.AddListener(std::function<void()>([&] { ++raised; }));
    action.OnTriggerEnter(ColliderTagged("Untagged"));
    action.OnTriggerEnter(ColliderTagged("Player"));
    EXPECT_EQ(raised, 2);
}

// Both states leave on the same trigger, so each Activate flips the door between Closed and Open,
// and taking the transition uses the trigger up.
constexpr const char* kDoorController = R"({
  "parameters": [{"name": "Activate", "type": "trigger"}],
  "defaultState": "Closed",
  "states": [
    {"name": "Closed", "length": 1.0, "loop": true,
     "transitions": [{"destination": "Open", "conditions": [{"parameter": "Activate", "mode": "if"}]}]},
    {"name": "Open", "length": 1.0, "loop": true,
     "transitions": [{"destination": "Closed", "conditions": [{"parameter": "Activate", "mode": "if"}]}]}
  ]})";

TEST_F(TriggerBehavioursTest, DoorTogglesForCharactersEnteringAndLeavingOnly) {
    engine::AnimatorController controller;
    std::string error;
    ASSERT_TRUE(engine::AnimatorController::TryFromText(kDoorController, controller, error)) << error;
    engine::SceneObject& door = world.CreateObject("door");
    auto& trigger = door.AddComponent<DoorTriggerBehavior>();
    // The animator sits on a child, so the door has to search below itself; the check after the
    // first step proves that it found it.
    engine::SceneObject& model = world.CreateObject("model", &door.GetTransform());
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(&controller);
    world.Step(kDt);
    ASSERT_EQ(trigger._anim.Get(), &animator);

    struct Crossing {
        const char* tag;
        bool enter;
        bool sets;
    };
    // Entering and leaving both set the trigger for Player, Enemy and NPC, while other tags set it
    // in neither direction.
    const Crossing crossings[] = {{"Player", true, true},
                                  {"Enemy", false, true},
                                  {"NPC", true, true},
                                  {"Untagged", true, false},
                                  {"Pickup", false, false}};
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.tag);
        engine::Collider& other = ColliderTagged(c.tag);
        if (c.enter) {
            trigger.OnTriggerEnter(other);
        } else {
            trigger.OnTriggerExit(other);
        }
        // Has to be read before the step, because the animator clears the trigger as soon as it
        // takes the transition.
        EXPECT_EQ(animator.GetBool("Activate"), c.sets);
        world.Step(kDt);
        EXPECT_FALSE(animator.GetBool("Activate")) << "the door's transition consumed it";
    }
}

TEST_F(TriggerBehavioursTest, DoorWithoutAnAnimatorLogsOneErrorAndDoesNothing) {
    auto& trigger = world.CreateObject("door").AddComponent<DoorTriggerBehavior>();
    world.Step(kDt);
    trigger.OnTriggerEnter(ColliderTagged("Player"));
    trigger.OnTriggerExit(ColliderTagged("Player"));
    // The count covers the first step and both crossings, so the missing animator is reported once
    // and not for each event.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "no animator"), 1u);
}

TEST_F(TriggerBehavioursTest, CollectableGoesWithThePlayerAndLeavesATintedEffectAboveIt) {
    engine::Content& content = engine::Content::Get(world);
    content.AddFile(
        "templates/Sparkle.template.json",
        R"({"objects": [{"id": 1, "name": "Sparkle", "components": [{"id": 2, "type": "engine.ParticleSystem"}]}]})");
    content.AddFile("templates/Plain.template.json", R"({"objects": [{"id": 1, "name": "Plain"}]})");
    engine::SceneObject& coin = world.CreateObject("coin");
    coin.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto& collectable = coin.AddComponent<CollectableObjectBehavior>();
    collectable._EffectTemplate = content.LoadTemplate("Sparkle");
    ASSERT_TRUE(collectable._EffectTemplate);
    collectable._EffectHeightOffset = 0.5f;
    collectable._EffectColorModifier = engine::Color::Red();
    engine::Ref<engine::SceneObject> coinRef(&coin);

    // The step after this call gives a wrongly requested destruction time to happen, so the coin
    // surviving it means something.
    collectable.OnTriggerEnter(ColliderTagged("Enemy"));
    world.Step(kDt);
    ASSERT_TRUE(coinRef);
    EXPECT_EQ(world.Find("Sparkle(Clone)"), nullptr);

    collectable.OnTriggerEnter(ColliderTagged("Player"));
    EXPECT_TRUE(coinRef) << "destroyed at the end of the frame";
    world.Step(kDt);
    EXPECT_FALSE(coinRef);
    engine::SceneObject* effect = world.Find("Sparkle(Clone)");
    ASSERT_NE(effect, nullptr);
    // The coin's height of 2.0 plus the offset of 0.5 gives 2.5.
    EXPECT_FLOAT_EQ(effect->GetTransform().Position().y, 2.5f);
    EXPECT_EQ(effect->GetComponent<engine::ParticleSystem>()->startColor, engine::Color::Red());

    // An effect without particles is made, with an error for the missing particle system.
    engine::SceneObject& gem = world.CreateObject("gem");
    auto& plain = gem.AddComponent<CollectableObjectBehavior>();
    plain._EffectTemplate = content.LoadTemplate("Plain");
    plain.OnTriggerEnter(ColliderTagged("Player"));
    // No step has run since the handler was called: the effect is created inside it, while the
    // object itself goes only at the end of the frame.
    EXPECT_NE(world.Find("Plain(Clone)"), nullptr);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "no particle system"), 1u);
}

TEST_F(TriggerBehavioursTest, CollectableWithoutAnEffectOnlyGoes) {
    engine::SceneObject& coin = world.CreateObject("coin");
    auto& collectable = coin.AddComponent<CollectableObjectBehavior>();
    engine::Ref<engine::SceneObject> coinRef(&coin);
    collectable.OnTriggerEnter(ColliderTagged("Player"));
    world.Step(kDt);
    EXPECT_FALSE(coinRef);
    // Leaving the effect template unset is a valid setup and is not reported.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

class EventForwardingTest : public TriggerBehavioursTest {
  protected:
    // Members are initialized in the order of declaration, so each object has to stand above the
    // component added to it.
    engine::SceneObject& source = world.CreateObject("source");
    EventForwarding& forwarder = source.AddComponent<EventForwarding>();
    engine::SceneObject& sink = world.CreateObject("sink");
    PointerRecorder& recorder = sink.AddComponent<PointerRecorder>();
    engine::PointerEventData data;

    void SetUp() override {
        forwarder.target = sink;
        world.Step(kDt);
    }
    void Send(PointerEventKind kind) { engine::ExecutePointerEvent(source, kind, data); }
    // Empties the recorder as it reads, so each expectation sees only the events since the
    // previous call.
    std::vector<std::string> Received() {
        auto out = recorder.received;
        recorder.received.clear();
        return out;
    }
};

TEST_F(EventForwardingTest, EachKindIsForwardedOncePerFrame) {
    // The second Click is dropped because that kind was already forwarded in this frame; Down has
    // its own guard and passes. A step clears the guards, so Click passes again.
    Send(PointerEventKind::Click);
    Send(PointerEventKind::Click);
    Send(PointerEventKind::Down);
    EXPECT_EQ(Received(), (std::vector<std::string>{"click", "down"}));
    world.Step(kDt);
    Send(PointerEventKind::Click);
    EXPECT_EQ(Received(), (std::vector<std::string>{"click"}));
}

TEST_F(EventForwardingTest, AnExitIsForwardedAgainOnlyAfterAnotherKind) {
    Send(PointerEventKind::Exit);
    world.Step(kDt);
    // A new frame is not enough for Exit, unlike Click: the repeat is dropped until another kind,
    // here Enter, has been forwarded in between.
    Send(PointerEventKind::Exit);
    world.Step(kDt);
    EXPECT_EQ(Received(), (std::vector<std::string>{"exit"}));
    Send(PointerEventKind::Enter);
    world.Step(kDt);
    Send(PointerEventKind::Exit);
    EXPECT_EQ(Received(), (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventForwardingTest, ForwardersAimedAtEachOtherDoNotLoop) {
    auto& back = sink.AddComponent<EventForwarding>();
    // Up now travels from source to sink and back to source. Each forwarder has to mark the kind
    // as handled before passing it on, or the two would call each other without end.
    back.target = source;
    Send(PointerEventKind::Up);
    EXPECT_EQ(Received(), (std::vector<std::string>{"up"}));
    EXPECT_TRUE(forwarder.triggeredUp);
    EXPECT_TRUE(back.triggeredUp);
}

TEST_F(EventForwardingTest, WithoutATargetTheGuardsStillWork) {
    // With nowhere to send the event, the general flag and the flag of its kind are still set, and
    // the next step clears both.
    forwarder.target.Reset();
    Send(PointerEventKind::Click);
    EXPECT_TRUE(forwarder.triggered);
    EXPECT_TRUE(forwarder.triggeredClick);
    world.Step(kDt);
    EXPECT_FALSE(forwarder.triggered);
    EXPECT_FALSE(forwarder.triggeredClick);
}

}  // namespace
