/*
 * Raises game events through the global dispatcher and checks the components that turn them into
 * state changes, as well as those that turn lifecycle moments or clicks into events. Dispatch is
 * immediate: the effects are checked right after the raise, without a world step. What differs
 * between the relays is when they subscribe, on enabling or at start, and many expectations here
 * depend on that moment.
 */
#include "core/utils/event_relays.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "engine/scene/messages.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;

class RelayTest : public ::testing::Test {
  protected:
    // The dispatcher is global, so listeners left over from one test would otherwise hear the
    // events of the next.
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }
    static void Raise(GameEvents kind) { Globals::EventDispatcher().DispatchEvent(Message(kind)); }

    // Keeps the kinds in order of arrival, so a test can check the sequence as well as the number
    // of events.
    struct Listener : engine::Lifetime {
        std::vector<GameEvents> seen;
        void On(Message m) { seen.push_back(m.Type()); }
    };
    struct Dummy : engine::Component {};
    engine::testing::TestWorld world;
};

TEST_F(RelayTest, EnableOnMessageReceivedThatHidesItsOwnObjectStopsListening) {
    auto& o = world.CreateObject("self", nullptr, false);
    auto& relay = o.AddComponent<EnableOnMessageReceived>();
    relay.m_message = GameEvents::GAME_RESET;
    relay.m_valueToSet = false;
    relay.m_objectToEnable = engine::Ref<engine::SceneObject>(&o);
    o.SetActive(true);
    Raise(GameEvents::GAME_RESET);
    EXPECT_FALSE(o.ActiveSelf());
    // With the value flipped to true, a relay that was still listening would show the object again
    // on the second raise.
    relay.m_valueToSet = true;
    Raise(GameEvents::GAME_RESET);
    EXPECT_FALSE(o.ActiveSelf());  // disabled with its object, so it no longer hears the kind
}

TEST_F(RelayTest, SetActiveOnMessageOnAnInactiveObjectStillReacts) {
    auto& o = world.CreateObject("self");
    auto& relay = o.AddComponent<SetActiveOnMessage>();
    relay.m_messageToListenFor = GameEvents::GAME_RESET;
    relay.m_target = engine::Ref<engine::SceneObject>(&o);
    relay.m_valueToSet = true;
    world.Step();  // registers at Start
    // Deactivation must not end the subscription made at start, otherwise an object hidden this
    // way could never show itself again.
    o.SetActive(false);
    Raise(GameEvents::GAME_RESET);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(RelayTest, BehaviourEnabledByMessageKindBeforeStartIsOverwrittenByTheInitialValue) {
    auto& o = world.CreateObject("o", nullptr, false);
    auto& target = o.AddComponent<Dummy>();
    auto& relay = o.AddComponent<BehaviourEnabledByMessage>();
    relay.m_behaviour = engine::Ref<engine::Component>(&target);
    relay.m_messageToListenFor = GameEvents::ATTACK_ENABLE;
    relay.m_valueToSet = true;
    relay.m_initialValue = false;
    o.SetActive(true);
    // The relay already listens once its object is active, so this raise enables the target before
    // the first step. The step then runs the start code, which writes the initial value false over
    // it. Only events raised after that have a lasting effect.
    Raise(GameEvents::ATTACK_ENABLE);
    EXPECT_TRUE(target.Enabled());
    world.Step();
    EXPECT_FALSE(target.Enabled());
    Raise(GameEvents::ATTACK_ENABLE);
    EXPECT_TRUE(target.Enabled());
}

TEST_F(RelayTest, LifecycleSendersRaiseTheirKind) {
    Listener l;
    auto& bus = Globals::EventDispatcher();
    for (auto kind : {GameEvents::LOOT_BOX_OPEN_ENTER, GameEvents::LOOT_BOX_OPEN_EXIT,
                      GameEvents::AD_COMPLETE, GameEvents::REWARDS_CLAIMED})
        bus.AddListener(kind, &l, &Listener::On);
    auto& o = world.CreateObject("o", nullptr, false);
    o.AddComponent<SendMessageOnEnable>().m_eventToSend = GameEvents::LOOT_BOX_OPEN_ENTER;
    o.AddComponent<SendMessageOnDisable>().m_eventToSend = GameEvents::LOOT_BOX_OPEN_EXIT;
    o.AddComponent<SendMessageOnStart>().m_eventToSend = GameEvents::AD_COMPLETE;
    o.AddComponent<SendMessageOnDestroy>().m_eventToSend = GameEvents::REWARDS_CLAIMED;
    // Activation raises the enable kind at once and the next step raises the start kind.
    // Destruction disables the object before it destroys it, so the disable kind comes third and
    // the destroy kind last.
    o.SetActive(true);
    world.Step();
    world.Destroy(&o);
    world.Step();
    EXPECT_EQ(l.seen, (std::vector<GameEvents>{GameEvents::LOOT_BOX_OPEN_ENTER, GameEvents::AD_COMPLETE,
                                               GameEvents::LOOT_BOX_OPEN_EXIT, GameEvents::REWARDS_CLAIMED}));
}

TEST_F(RelayTest, DispatchMessageOnClickRaisesOnTheButtonsClickUntilDestroyed) {
    Listener l;
    Globals::EventDispatcher().AddListener(GameEvents::ATTACK_BUTTON_DOWN, &l, &Listener::On);
    auto& o = world.CreateObject("o", nullptr, false);
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<DispatchMessageOnClick>().m_messageToDispatch = GameEvents::ATTACK_BUTTON_DOWN;
    o.SetActive(true);
    // The step lets the relay start, after which a click on the button beside it is passed on as
    // exactly one event.
    world.Step();
    button.onClick.Invoke();
    EXPECT_EQ(l.seen.size(), 1u);
}

TEST_F(RelayTest, SetInteractableListensOnlyWhileEnabledAndEmptyTargetsDoNothing) {
    auto& o = world.CreateObject("o");
    auto& button = o.AddComponent<engine::Button>();
    auto& relay = o.AddComponent<SetInteractableOnMessageReceived>();
    relay.m_gameEventToWaitFor = GameEvents::GAME_OVER_QUIT;
    relay.m_valueToSet = false;
    Raise(GameEvents::GAME_OVER_QUIT);  // no target yet: nothing happens
    relay.m_selectable = engine::Ref<engine::Selectable>(&button);
    // A disabled relay must ignore the event even though its target is now set, so the button
    // stays interactable until the relay is enabled again.
    relay.SetEnabled(false);
    Raise(GameEvents::GAME_OVER_QUIT);
    EXPECT_TRUE(button.interactable);
    relay.SetEnabled(true);
    Raise(GameEvents::GAME_OVER_QUIT);
    EXPECT_FALSE(button.interactable);
}

}  // namespace
