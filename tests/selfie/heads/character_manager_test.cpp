/*
 * Checks the roster of heads and the components that depend on it: head order, index wrapping, the
 * change event, the icon and the unlock switches. A test sets its unlock flags first, then fills
 * the slots of a manager on an inactive object and activates it; the roster can be read straight
 * after that. Work left to Start, such as hiding the heads or setting the first icon, needs a
 * world step as well.
 */
#include "selfie/heads/character_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "selfie/heads/head_unlock_switches.h"
#include "selfie/heads/selfie_mode_icon.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using H = SelfieModeHeads;
using Change = std::pair<H, H>;

class RosterTest : public selfie_testing::SelfieTest {
  protected:
    void SetUp() override {
        SelfieTest::SetUp();
        // With every flag cleared, the roster order in a test depends only on the flags that test
        // sets. Heads with equal flags then fall back to value order.
        for (H head : Globals::SelfieModeHeads()) Globals::SaveData().SetIsHeadUnlocked(head, false);
    }

    // A manager with an active object for each of `heads`, awoken once its slots are filled.
    CharacterManager& MakeRoster(std::initializer_list<H> heads) {
        // The last argument creates the object inactive, which holds back the manager's awake
        // until SetActive below.
        engine::SceneObject& object = world.CreateObject("Characters", nullptr, false);
        auto& manager = object.AddComponent<CharacterManager>();
        for (H head : heads) {
            engine::SceneObject& headObject =
                world.CreateObject("Head " + std::to_string(static_cast<int>(head)));
            // The slot index is the head's enum value, so the order of `heads` has no effect on
            // the roster order. The slots must already exist, as nothing here resizes the array.
            manager.m_alienHeadObjects[static_cast<std::size_t>(head)].Reset(&headObject);
        }
        object.SetActive(true);
        return manager;
    }
    // Pairs hold the current head first and the previous one second. Changes made before this call
    // are not seen, and a second call on the same manager would record each change twice.
    std::vector<Change>& Record(CharacterManager& manager) {
        manager.OnCharacterChanged().AddListener(
            [this](H current, H previous) { changes.emplace_back(current, previous); });
        return changes;
    }

    std::vector<Change> changes;
};

TEST_F(RosterTest, UnlockedHeadsComeFirstInValueOrderAndPreviousAtZeroWrapsToTheLast) {
    Globals::SaveData().SetIsHeadUnlocked(H::CLASSIC_BOULDRON, true);
    CharacterManager& manager = MakeRoster({H::CRYSTAK, H::BRAINLET, H::CLASSIC_BOULDRON});
    EXPECT_EQ(manager.AvailableSelfieModeHeads(),
              (std::vector<H>{H::CLASSIC_BOULDRON, H::CRYSTAK, H::BRAINLET}));
    // The manager starts on index 0, here the one unlocked head, although its enum value is the
    // highest of the three.
    EXPECT_EQ(manager.CurrentSelfieModeHead(), H::CLASSIC_BOULDRON);
    EXPECT_EQ(manager.CurrentSelfieModeHeadObject(), manager.HeadObject(H::CLASSIC_BOULDRON));
    EXPECT_EQ(manager.HeadObject(H::PYRANT), nullptr);

    Record(manager);
    // Index 0 minus one wraps to 2, the last of three heads; the next step goes from 2 back to 0.
    manager.PreviousCharacter();
    EXPECT_EQ(changes, (std::vector<Change>{{H::BRAINLET, H::CLASSIC_BOULDRON}}));
    EXPECT_EQ(manager.CurrentIndex(), 2);
    manager.NextCharacter();
    EXPECT_EQ(changes.back(), Change(H::CLASSIC_BOULDRON, H::BRAINLET));
}

// Both steps wrap back to index 0. The event is still raised, so a listener can't take it as proof
// that the head differs.
TEST_F(RosterTest, ARosterOfOneRaisesTheSameHeadAsCurrentAndPrevious) {
    CharacterManager& manager = MakeRoster({H::ZIPRA});
    Record(manager);
    manager.NextCharacter();
    manager.PreviousCharacter();
    EXPECT_EQ(changes, (std::vector<Change>{{H::ZIPRA, H::ZIPRA}, {H::ZIPRA, H::ZIPRA}}));
}

TEST_F(RosterTest, TheIndexWrapsByOneStepInEitherDirection) {
    CharacterManager& manager = MakeRoster({H::BOULDRON, H::QUADFIST, H::PYRANT, H::HYDRAX});
    const int length = 4;
    struct Case {
        int value;
        int index;
    };
    // Wrapping is not a modulo: anything at or past the length goes to 0 and anything negative
    // goes to the last index. With four heads, 9 gives 0 where a modulo would give 1, and -7 gives
    // 3.
    const Case cases[] = {{2, 2},  {length - 1, 3},  {length, 0}, {length + 5, 0},
                          {-1, 3}, {-7, length - 1}, {0, 0}};
    for (const Case& c : cases) {
        // Index 1 is not the expected result of any case, so a call that left the index alone
        // would fail.
        manager.SetCurrentIndex(1);
        manager.SetCurrentIndex(c.value);
        EXPECT_EQ(manager.CurrentIndex(), c.index) << c.value;
        EXPECT_EQ(manager.CurrentSelfieModeHead(),
                  manager.AvailableSelfieModeHeads()[static_cast<std::size_t>(c.index)])
            << c.value;
    }
}

TEST_F(RosterTest, HeadsAreHiddenAtStartAndShowCharacterLeavesEveryHeadHidden) {
    CharacterManager& manager = MakeRoster({H::CRYSTAK, H::VOLTAGON});
    engine::SceneObject* crystak = manager.HeadObject(H::CRYSTAK);
    engine::SceneObject* voltagon = manager.HeadObject(H::VOLTAGON);
    // Activating the manager leaves the heads as they were; it is the first step that hides them.
    EXPECT_TRUE(crystak->ActiveSelf());
    world.Step();
    EXPECT_FALSE(crystak->ActiveSelf());
    EXPECT_FALSE(voltagon->ActiveSelf());

    // Both heads are shown again so that the effect of ShowCharacter can be told from that of
    // Start. It hides even Crystak, the current head.
    crystak->SetActive(true);
    voltagon->SetActive(true);
    manager.ShowCharacter();
    EXPECT_FALSE(crystak->ActiveSelf());
    EXPECT_FALSE(voltagon->ActiveSelf());
}

TEST_F(RosterTest, AnEmptyRosterWarnsAndRaisesNothing) {
    CharacterManager& manager = MakeRoster({});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "roster is empty"));
    Record(manager);
    // Activation has already logged a warning. Clearing it makes the count of five below cover
    // just the calls that follow.
    world.Logs().Clear();
    // With no heads the getter falls back to BOULDRON, so a caller must look at the head object,
    // which is null, to notice an empty roster.
    EXPECT_EQ(manager.CurrentSelfieModeHead(), H::BOULDRON);
    EXPECT_EQ(manager.CurrentSelfieModeHeadObject(), nullptr);
    // An index of 3 has nothing to point at and the index stays 0.
    manager.SetCurrentIndex(3);
    manager.ShowCharacter();
    manager.NextCharacter();
    manager.PreviousCharacter();
    world.Step();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(manager.CurrentIndex(), 0);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 5u);
}

TEST_F(RosterTest, SlotsPastTheLastHeadAreWarnedAndLeftOut) {
    engine::SceneObject& object = world.CreateObject("Characters", nullptr, false);
    auto& manager = object.AddComponent<CharacterManager>();
    // There are 20 heads with values 0 to 19, so slots 20 and 21 stand for no head. Slot 19 is the
    // last valid one, and the object in slot 21 must not enter the roster.
    manager.m_alienHeadObjects.resize(22);
    manager.m_alienHeadObjects[19].Reset(&world.CreateObject("Classic Zipra"));
    manager.m_alienHeadObjects[21].Reset(&world.CreateObject("Extra"));
    object.SetActive(true);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "m_alienHeadObjects has 22 slots"));
    EXPECT_EQ(manager.AvailableSelfieModeHeads(), (std::vector<H>{H::CLASSIC_ZIPRA}));
}

TEST_F(RosterTest, TheIconShowsTheCurrentSpriteAndKeepsItsImageForAHeadWithoutOne) {
    engine::Sprite crystak, brainlet, keep;
    Globals::SaveData().SetIsHeadUnlocked(H::BRAINLET, true);
    // Brainlet is unlocked and comes first, so the roster runs Brainlet, Crystak, Pyrant.
    CharacterManager& manager = MakeRoster({H::CRYSTAK, H::BRAINLET, H::PYRANT});
    engine::SceneObject& iconObject = world.CreateObject("Icon", nullptr, false);
    auto& image = iconObject.AddComponent<engine::Image>();
    auto& icon = iconObject.AddComponent<SetSelfieModeIcon>();
    // Sprites are indexed by head value, not by roster position: 1 is Crystak and 3 is Brainlet.
    // Slot 4, Pyrant's, stays empty.
    icon.m_characterSprites.resize(5);
    icon.m_characterSprites[1].Reset(&crystak);
    icon.m_characterSprites[3].Reset(&brainlet);
    iconObject.SetActive(true);
    world.Step();
    EXPECT_EQ(image.sprite.Get(), &brainlet) << "the current head at start";

    manager.NextCharacter();
    EXPECT_EQ(image.sprite.Get(), &crystak);
    // A sprite that belongs to no head shows whether the icon leaves the image alone, rather than
    // clearing it or setting an old sprite again.
    image.sprite.Reset(&keep);
    manager.NextCharacter();
    EXPECT_EQ(manager.CurrentSelfieModeHead(), H::PYRANT);
    EXPECT_EQ(image.sprite.Get(), &keep) << "Pyrant has no sprite";

    icon.SetEnabled(false);
    // This wraps to Brainlet, which does have a sprite, so the unchanged image comes from the icon
    // being disabled. The press after enabling moves on to Crystak.
    manager.NextCharacter();
    EXPECT_EQ(image.sprite.Get(), &keep) << "a disabled icon does not follow";
    icon.SetEnabled(true);
    manager.NextCharacter();
    EXPECT_EQ(image.sprite.Get(), &crystak);
}

TEST_F(RosterTest, SwitchesSetTheirTargetToWhetherTheUnlockFlagEqualsTheValueToSet) {
    struct Case {
        bool valueToSet;
        bool unlocked;
        bool expected;
    };
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        Globals::SaveData().SetIsHeadUnlocked(H::REEKWING, c.unlocked);
        engine::SceneObject& host = world.CreateObject("Switches", nullptr, false);
        // The target, the behaviour and the button all start at the opposite of the expected
        // value, so a switch that did nothing would fail. For a value to set of false and a locked
        // head, false equals false, the result is true and all three start off.
        engine::SceneObject& target = world.CreateObject("Target", nullptr, !c.expected);
        auto& behaviour = host.AddComponent<engine::Image>();
        behaviour.SetEnabled(!c.expected);
        auto& button = host.AddComponent<engine::Button>();
        button.interactable = !c.expected;

        auto& active = host.AddComponent<SetActiveIfHeadUnlocked>();
        active.m_objectToActivate.Reset(&target);
        auto& enabled = host.AddComponent<SetEnabledIfHeadUnlocked>();
        enabled.m_behaviourToEnable.Reset(&behaviour);
        // This switch is given no target: it acts on the button of its own object.
        auto& interactable = host.AddComponent<SetInteractableIfHeadUnlocked>();
        active.m_valueToSet = enabled.m_valueToSet = interactable.m_valueToSet = c.valueToSet;
        active.m_selfieModeHead = enabled.m_selfieModeHead = interactable.m_selfieModeHead = H::REEKWING;
        host.SetActive(true);
        world.Step();
        const std::string label = std::to_string(c.valueToSet) + " x " + std::to_string(c.unlocked);
        EXPECT_EQ(target.ActiveSelf(), c.expected) << label;
        EXPECT_EQ(behaviour.Enabled(), c.expected) << label;
        EXPECT_EQ(button.interactable, c.expected) << label;

        // Read once, at start.
        Globals::SaveData().SetIsHeadUnlocked(H::REEKWING, !c.unlocked);
        // The flag now has the other value, yet a further step must leave the targets as they are.
        world.Step();
        EXPECT_EQ(target.ActiveSelf(), c.expected) << label;
        world.DestroyImmediate(&host);
        world.DestroyImmediate(&target);
    }
}

TEST_F(RosterTest, ASwitchWithoutATargetWarnsAndChangesNothing) {
    // The host has no button, so the interactable switch finds no control, and the other two have
    // their target fields left unset.
    engine::SceneObject& host = world.CreateObject("Switches");
    host.AddComponent<SetActiveIfHeadUnlocked>();
    host.AddComponent<SetEnabledIfHeadUnlocked>();
    host.AddComponent<SetInteractableIfHeadUnlocked>();
    world.Step();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no object to activate"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no component to enable"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no control"));
}

}  // namespace
