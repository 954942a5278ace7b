/*
 * Tests the widgets of the loadout screen working together. A click on a slot button sets the
 * manager's active slot; a click on an alien button then changes that slot in CharacterData, and
 * portraits, highlights and badges follow. The first tests go through simulated clicks, later ones
 * call the manager or the data directly to check events and updates. The mapping helpers are
 * tested without a scene, and the level-name label has a small fixture of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/alien_select/character_slot.h"
#include "ui/alien_select/loadout_widgets.h"
#include "ui/register_game_ui_types.h"

namespace {

using namespace Zorbel::UI::AlienSelect;
using Zorbel::Gameplay::AlienFormType;
using GameplaySlot = Zorbel::Gameplay::CharacterSlot;
using Loadout = std::array<SelectedAlien, 3>;

// A loadout screen: three slot buttons with a portrait and a highlight each, and alien buttons
// with a highlight, over the persistent loadout.
class LoadoutScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Globals outlast a single test, so they are reset here and again in TearDown.
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
        auto& save = Globals::SaveData();
        for (AlienFormType form : {AlienFormType::BOULDRON, AlienFormType::CRYSTAK, AlienFormType::PYRANT,
                                   AlienFormType::QUADFIST})
            save.SetIsCharacterUnlocked(form, true);
        // Locked on purpose: ClicksThatChangeNothing clicks Zipra's button to show that a locked
        // alien cannot be picked.
        save.SetIsCharacterUnlocked(AlienFormType::ZIPRA, false);

        // One sprite for each value up to ZIPRA, so that sprites[i] belongs to the alien with enum
        // value i, which is how PortraitOf looks it up. An alien added after ZIPRA needs a higher
        // bound.
        for (int i = 0; i <= static_cast<int>(SelectedAlien::ZIPRA); ++i)
            sprites.push_back(engine::Sprite::Create(nullptr, engine::Rect{}));

        engine::SceneObject& holder = world.CreateObject("Character Data", nullptr, false);
        // Tagged while still inactive, so the holder already carries its tag when CharacterData
        // awakes.
        holder.SetTag("CharacterData");
        data = &holder.AddComponent<CharacterData>();
        holder.SetActive(true);
        // Filled before the slots exist, so that the portraits open with this loadout.
        SetLoadout({SelectedAlien::BOULDRON, SelectedAlien::CRYSTAK, SelectedAlien::PYRANT});

        canvas = &world.CreateObject("Canvas", nullptr, false);
        canvas->AddComponent<engine::Canvas>();
        canvas->SetActive(true);
        // Made before the slots and alien buttons, since both keep a reference to it.
        manager = &world.CreateObject("Slots").AddComponent<CharacterSlotManager>();
        // Slot buttons call the manager by method name, so these strings must match its methods
        // exactly; the compiler does not check them.
        const char* activators[] = {"ActivateSlotOne", "ActivateSlotTwo", "ActivateSlotThree"};
        for (int i = 0; i < 3; ++i) MakeSlot(i, activators[i]);
        // Counts buttons, not rows: MakeAlienButton wraps it after three.
        int row = 0;
        for (AlienFormType form : {AlienFormType::BOULDRON, AlienFormType::CRYSTAK, AlienFormType::PYRANT,
                                   AlienFormType::QUADFIST, AlienFormType::ZIPRA, AlienFormType::JARN})
            MakeAlienButton(form, row++);
        // Lets the widgets start up before a test reads them.
        world.Step();
    }
    void TearDown() override { Globals::ResetForTests(); }

    // Both anchors sit at (0, 0), so the size delta is the whole size, 150 by 100, and the
    // position counts from one corner of the canvas. Callers space elements 300 apart across and
    // 200 apart down, so a click on one cannot land on its neighbour. Pass false for `active` when
    // components with fields still have to be added.
    engine::SceneObject& MakeElement(const std::string& name, engine::Vector2 centre, bool active = true) {
        engine::SceneObject& o = world.CreateObject(name, &canvas->GetTransform(), false);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({150, 100});
        rect.SetAnchoredPosition(centre);
        o.AddComponent<engine::Image>();
        if (active) o.SetActive(true);
        return o;
    }

    // Slot n (0 to 2): a button that activates it, its portrait and a highlight that follows it.
    void MakeSlot(int n, const char* activator) {
        engine::SceneObject& button =
            MakeElement("Slot" + std::to_string(n + 1), {200.0f + 300.0f * n, 1700});
        button.AddComponent<engine::Button>().onClick.AddPersistentCall(manager, activator);
        button.SetActive(true);

        engine::SceneObject& portrait =
            MakeElement("Portrait" + std::to_string(n + 1), {200.0f + 300.0f * n, 1500}, false);
        // The UI enum counts slots from 1, so n = 2 becomes SLOT_THREE, while the arrays of this
        // fixture count from 0.
        portrait.AddComponent<CharacterSlotInfo>().m_slot = static_cast<CharacterSlot>(n + 1);
        auto& setter = portrait.AddComponent<SetCharacterPortrait>();
        // m_characters keeps its default list here. The sprites are filled in by enum value, so
        // PortraitOf agrees with the widget only while that default list is in enum order.
        for (std::size_t i = 0; i < sprites.size(); ++i)
            setter.m_characterPortraits[i].Reset(sprites[i].get());
        // The Text is there just as a component to switch on and off; tests read its Enabled flag
        // and not its content.
        engine::Component& highlight = portrait.AddComponent<engine::Text>();
        auto& follow = portrait.AddComponent<EnableIfActiveSlot>();
        follow.m_manager.Reset(manager);
        follow.m_behaviour.Reset(&highlight);
        portrait.SetActive(true);
        portraits[static_cast<std::size_t>(n)] = portrait.GetComponent<engine::Image>();
        slotHighlights[static_cast<std::size_t>(n)] = &highlight;
        slotButtons[static_cast<std::size_t>(n)] = button.GetComponent<engine::Button>();
    }

    // Three buttons to a line: row 4, Zipra, lands at x = 200 + 300 * 1 = 500 and y = 1100 - 200 *
    // 1 = 900.
    void MakeAlienButton(AlienFormType form, int row) {
        engine::SceneObject& o =
            MakeElement("Alien" + std::to_string(static_cast<int>(form)),
                        {200.0f + 300.0f * (row % 3), 1100.0f - 200.0f * (row / 3)}, false);
        o.AddComponent<engine::Button>();
        o.AddComponent<AlienFormInfo>().m_type = form;
        o.AddComponent<SelectCharacterOnClick>().m_slotManager.Reset(manager);
        engine::Component& highlight = o.AddComponent<engine::Text>();
        auto& selected = o.AddComponent<EnableIfSelectedCharacter>();
        selected.m_slotManager.Reset(manager);
        selected.m_behaviour.Reset(&highlight);
        o.SetActive(true);
        alienButtons.emplace_back(form, o.GetComponent<engine::Button>());
        alienHighlights.emplace_back(form, &highlight);
    }

    // Writes straight to the data, past the manager and its rules, so it can also set up loadouts
    // with an empty slot. The three writes are separate, so listeners see the steps in between.
    void SetLoadout(const Loadout& loadout) {
        data->SetCharacterInSlot(GameplaySlot::SLOT_ONE, loadout[0]);
        data->SetCharacterInSlot(GameplaySlot::SLOT_TWO, loadout[1]);
        data->SetCharacterInSlot(GameplaySlot::SLOT_THREE, loadout[2]);
    }
    Loadout CurrentLoadout() const {
        return {data->GetCharacterInSlot(GameplaySlot::SLOT_ONE),
                data->GetCharacterInSlot(GameplaySlot::SLOT_TWO),
                data->GetCharacterInSlot(GameplaySlot::SLOT_THREE)};
    }
    engine::Button& AlienButton(AlienFormType form) {
        for (auto& [f, b] : alienButtons)
            if (f == form) return *b;
        // An alien without a button ends the test with a clear message and not with a null
        // reference.
        throw std::logic_error("no such alien button");
    }
    bool AlienHighlighted(AlienFormType form) {
        for (auto& [f, c] : alienHighlights)
            if (f == form) return c->Enabled();
        throw std::logic_error("no such alien highlight");
    }
    const engine::Sprite* PortraitOf(SelectedAlien alien) const {
        return sprites[static_cast<std::size_t>(alien)].get();
    }
    // Sprites are compared by address; they were all created with the same arguments, so identity
    // is what tells them apart.
    void ExpectPortraits(const Loadout& loadout) {
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(portraits[i]->sprite.Get(), PortraitOf(loadout[i])) << "slot " << i + 1;
    }

    engine::testing::TestWorld world;
    // Built from `world`, so it must stay declared after it.
    engine::testing::UiDriver ui{world};
    // Owns the sprites; the portrait widgets are given plain pointers to them.
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    CharacterData* data = nullptr;
    engine::SceneObject* canvas = nullptr;
    CharacterSlotManager* manager = nullptr;
    std::array<engine::Image*, 3> portraits{};
    std::array<engine::Component*, 3> slotHighlights{};
    std::array<engine::Button*, 3> slotButtons{};
    std::vector<std::pair<AlienFormType, engine::Button*>> alienButtons;
    std::vector<std::pair<AlienFormType, engine::Component*>> alienHighlights;
};

// With no active slot there is no selected alien either, so even the buttons of aliens in the
// loadout stay without a highlight.
TEST_F(LoadoutScreenTest, OpensWithNoActiveSlotAndTheLoadoutPortraits) {
    EXPECT_EQ(manager->ActiveSlot(), CharacterSlot::NONE);
    ExpectPortraits({SelectedAlien::BOULDRON, SelectedAlien::CRYSTAK, SelectedAlien::PYRANT});
    for (engine::Component* highlight : slotHighlights) EXPECT_FALSE(highlight->Enabled());
    for (auto& [form, highlight] : alienHighlights)
        EXPECT_FALSE(highlight->Enabled()) << static_cast<int>(form);
}

// Bouldron sits in slot one while slot three is active, so the pick exchanges the two: Bouldron,
// Crystak, Pyrant becomes Pyrant, Crystak, Bouldron. Simply overwriting slot three would leave
// Bouldron in the loadout twice.
TEST_F(LoadoutScreenTest, PickingAnAlienOfAnotherSlotSwapsTheTwoSlots) {
    ASSERT_TRUE(ui.Click(*slotButtons[2])) << ui.LastFailure();
    EXPECT_EQ(manager->ActiveSlot(), CharacterSlot::SLOT_THREE);
    EXPECT_TRUE(AlienHighlighted(AlienFormType::PYRANT));
    EXPECT_FALSE(slotHighlights[0]->Enabled());
    EXPECT_TRUE(slotHighlights[2]->Enabled());

    ASSERT_TRUE(ui.Click(AlienButton(AlienFormType::BOULDRON))) << ui.LastFailure();
    const Loadout expected = {SelectedAlien::PYRANT, SelectedAlien::CRYSTAK, SelectedAlien::BOULDRON};
    EXPECT_EQ(CurrentLoadout(), expected);
    ExpectPortraits(expected);
    // The highlight marks the alien in the active slot, not membership in the loadout: Crystak is
    // still in slot two and stays dark.
    EXPECT_TRUE(AlienHighlighted(AlienFormType::BOULDRON));
    EXPECT_FALSE(AlienHighlighted(AlienFormType::PYRANT));
    EXPECT_FALSE(AlienHighlighted(AlienFormType::CRYSTAK));
}

// Quadfist has no slot to swap with, so it replaces Crystak in slot two, and Crystak drops out of
// the loadout.
TEST_F(LoadoutScreenTest, AnAlienOutsideTheLoadoutTakesTheActiveSlot) {
    ASSERT_TRUE(ui.Click(*slotButtons[1])) << ui.LastFailure();
    ASSERT_TRUE(ui.Click(AlienButton(AlienFormType::QUADFIST))) << ui.LastFailure();
    const Loadout expected = {SelectedAlien::BOULDRON, SelectedAlien::QUADFIST, SelectedAlien::PYRANT};
    EXPECT_EQ(CurrentLoadout(), expected);
    ExpectPortraits(expected);
    EXPECT_TRUE(AlienHighlighted(AlienFormType::QUADFIST));
}

// One row of ClicksThatChangeNothing; `loadout` is both the state before the click and the one
// expected after it. slotButton counts from 0, so 1 means slot two.
struct UnchangedCase {
    const char* name;
    Loadout loadout;
    int slotButton;  // -1: no slot is activated
    AlienFormType clicked;
};

TEST_F(LoadoutScreenTest, ClicksThatChangeNothing) {
    const Loadout bcp = {SelectedAlien::BOULDRON, SelectedAlien::CRYSTAK, SelectedAlien::PYRANT};
    // Jarn maps to NONE, with a result of false. Code that ignored the false would find NONE in
    // slot two and swap it with Bouldron in slot one, so this loadout exposes that mistake.
    const Loadout withEmpty = {SelectedAlien::BOULDRON, SelectedAlien::NONE, SelectedAlien::PYRANT};
    const UnchangedCase cases[] = {
        {"no active slot", bcp, -1, AlienFormType::BOULDRON},
        {"alien already in the active slot", bcp, 1, AlienFormType::CRYSTAK},
        {"locked alien on an interactable button", bcp, 0, AlienFormType::ZIPRA},
        // The hero has no loadout value, and an empty slot is not the hero's.
        {"hero beside an empty slot", withEmpty, 0, AlienFormType::JARN},
    };
    for (const UnchangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the slot activated by the previous case; without it a case with slotButton -1
        // would depend on its place in the table.
        manager->Clear();
        SetLoadout(c.loadout);
        if (c.slotButton >= 0) {
            ASSERT_TRUE(ui.Click(*slotButtons[static_cast<std::size_t>(c.slotButton)]));
        }
        // Shows that the button accepts the click, so an unchanged loadout is the handler's
        // decision and not the effect of a disabled button.
        ASSERT_TRUE(AlienButton(c.clicked).TakesInput());
        ASSERT_TRUE(ui.Click(AlienButton(c.clicked))) << ui.LastFailure();
        EXPECT_EQ(CurrentLoadout(), c.loadout);
        ExpectPortraits(c.loadout);
    }
}

// The event carries the new slot first and the previous one second. Activating slot two again
// still raises it, with SLOT_TWO in both places, so listeners must accept a change to the same
// value.
TEST_F(LoadoutScreenTest, ActiveSlotChangeIsRaisedWithThePreviousSlotAlsoWhenUnchanged) {
    std::vector<std::pair<CharacterSlot, CharacterSlot>> seen;
    manager->OnActiveSlotChanged().AddListener(std::function<void(CharacterSlot, CharacterSlot)>(
        [&](CharacterSlot a, CharacterSlot b) { seen.emplace_back(a, b); }));
    manager->ActivateSlotTwo();
    manager->ActivateSlotTwo();
    manager->Clear();
    const std::vector<std::pair<CharacterSlot, CharacterSlot>> expected = {
        {CharacterSlot::SLOT_TWO, CharacterSlot::NONE},
        {CharacterSlot::SLOT_TWO, CharacterSlot::SLOT_TWO},
        {CharacterSlot::NONE, CharacterSlot::SLOT_TWO},
    };
    EXPECT_EQ(seen, expected);
    // Clear moved the active slot to NONE, so the highlight of slot two must be off again.
    for (engine::Component* highlight : slotHighlights) EXPECT_FALSE(highlight->Enabled());
}

// A badge can be used only while its alien is outside the loadout. Jarn has no loadout value and
// so stays available.
TEST_F(LoadoutScreenTest, AvailabilityFollowsTheLoadout) {
    auto makeBadge = [&](AlienFormType form) -> engine::Selectable& {
        engine::SceneObject& o = world.CreateObject("Badge", nullptr, false);
        auto& selectable = o.AddComponent<engine::Selectable>();
        o.AddComponent<AlienFormInfo>().m_type = form;
        o.AddComponent<InteractableIfNotSelected>();
        o.SetActive(true);
        return selectable;
    };
    engine::Selectable& bouldron = makeBadge(AlienFormType::BOULDRON);
    engine::Selectable& quadfist = makeBadge(AlienFormType::QUADFIST);
    engine::Selectable& jarn = makeBadge(AlienFormType::JARN);
    world.Step();
    EXPECT_FALSE(bouldron.interactable);
    EXPECT_TRUE(quadfist.interactable);
    EXPECT_TRUE(jarn.interactable);

    // Quadfist replaces Bouldron in slot one, so the two badges trade states. There is no step
    // before the checks: the badges must react to the data's change itself.
    data->SetCharacterInSlot(GameplaySlot::SLOT_ONE, SelectedAlien::QUADFIST);
    EXPECT_TRUE(bouldron.interactable);
    EXPECT_FALSE(quadfist.interactable);
}

// The setter pairs m_characters with m_characterPortraits by index. Here Quadfist is listed twice,
// with sprites 0 and 1, and Brainlet at index 2 has no portrait because that list ends after two.
TEST_F(LoadoutScreenTest, PortraitTableKeepsTheFirstEntryAndSkipsAliensWithout) {
    engine::SceneObject& o = world.CreateObject("Portrait", nullptr, false);
    o.AddComponent<CharacterSlotInfo>().m_slot = CharacterSlot::SLOT_TWO;
    auto& setter = o.AddComponent<SetCharacterPortrait>();
    setter.m_characters = {SelectedAlien::QUADFIST, SelectedAlien::QUADFIST, SelectedAlien::BRAINLET};
    setter.m_characterPortraits.resize(2);
    setter.m_characterPortraits[0].Reset(sprites[0].get());
    setter.m_characterPortraits[1].Reset(sprites[1].get());
    o.SetActive(true);
    world.Step();
    // The test adds no Image itself; it comes along with the components added above.
    engine::Image& image = *o.GetComponent<engine::Image>();
    EXPECT_EQ(image.sprite.Get(), nullptr);  // Crystak has no entry
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "listed twice"));

    data->SetCharacterInSlot(GameplaySlot::SLOT_TWO, SelectedAlien::QUADFIST);
    // Sprite 0 and not 1: the first entry for Quadfist wins, and the second causes the warning
    // checked above.
    EXPECT_EQ(image.sprite.Get(), sprites[0].get());
    data->SetCharacterInSlot(GameplaySlot::SLOT_TWO, SelectedAlien::BRAINLET);  // beyond the shorter list
    // An alien without a portrait leaves the old sprite in place; it does not clear the image.
    EXPECT_EQ(image.sprite.Get(), sprites[0].get());
    data->SetCharacterInSlot(GameplaySlot::SLOT_ONE, SelectedAlien::QUADFIST);  // another slot
    EXPECT_EQ(image.sprite.Get(), sprites[0].get());
}

// The helpers return whether they mapped, and they write the output in either case. A caller that
// skips the result would work with the fallback: SLOT_ONE, JARN or NONE.
TEST(LoadoutMappings, EveryHelperReportsWhetherItMapped) {
    struct SlotCase {
        CharacterSlot ui;
        bool ok;
        GameplaySlot gameplay;
    };
    const SlotCase slots[] = {
        {CharacterSlot::NONE, false, GameplaySlot::SLOT_ONE},
        {CharacterSlot::SLOT_ONE, true, GameplaySlot::SLOT_ONE},
        {CharacterSlot::SLOT_TWO, true, GameplaySlot::SLOT_TWO},
        {CharacterSlot::SLOT_THREE, true, GameplaySlot::SLOT_THREE},
        {static_cast<CharacterSlot>(7), false, GameplaySlot::SLOT_ONE},
    };
    for (const SlotCase& c : slots) {
        // Starts at a value other than the fallback, so finding SLOT_ONE after a failure proves
        // that the helper wrote it. The value 7 stands outside the enum and must fail as NONE
        // does.
        GameplaySlot out = GameplaySlot::SLOT_THREE;
        EXPECT_EQ(CharacterSlotExtension::TryGetGameplaySlot(c.ui, out), c.ok) << static_cast<int>(c.ui);
        EXPECT_EQ(out, c.gameplay) << static_cast<int>(c.ui);
    }
    // Sends each gameplay slot to the UI enum and back. The two extension classes share a name but
    // live in different namespaces, one for each direction.
    for (GameplaySlot slot : {GameplaySlot::SLOT_ONE, GameplaySlot::SLOT_TWO, GameplaySlot::SLOT_THREE}) {
        CharacterSlot back = CharacterSlot::NONE;
        GameplaySlot again = GameplaySlot::SLOT_ONE;
        ASSERT_TRUE(Zorbel::Gameplay::CharacterSlotExtension::TryGetUISlot(slot, back));
        ASSERT_TRUE(CharacterSlotExtension::TryGetGameplaySlot(back, again));
        EXPECT_EQ(again, slot);
    }

    // `form` and, further down, `alien` start at ZIPRA for the same reason: the fallback has to be
    // seen replacing it.
    AlienFormType form = AlienFormType::ZIPRA;
    EXPECT_FALSE(Zorbel::Gameplay::SelectedAlienExtension::TryGetAlienFormType(SelectedAlien::NONE, form));
    EXPECT_EQ(form, AlienFormType::JARN);
    EXPECT_TRUE(Zorbel::Gameplay::SelectedAlienExtension::TryGetAlienFormType(SelectedAlien::PYRANT, form));
    EXPECT_EQ(form, AlienFormType::PYRANT);
    SelectedAlien alien = SelectedAlien::ZIPRA;
    EXPECT_FALSE(Zorbel::Gameplay::AlienFormTypeExtension::TryGetSelectedAlien(AlienFormType::JARN, alien));
    EXPECT_EQ(alien, SelectedAlien::NONE);
}

// ---- level name -------------------------------------------------------------------------------

class LevelNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        ownLevel.m_name = "Own Level";
        chosenLevel.m_name = "Chosen Level";
    }
    // Builds a label whose own container holds `own`, which may be null. The text "authored" marks
    // a label that the component has not written to, and activation waits until the level is set.
    engine::Text& MakeLabel(Zorbel::Levels::LevelData* own) {
        engine::SceneObject& o = world.CreateObject("Label", nullptr, false);
        auto& text = o.AddComponent<engine::Text>();
        text.text = "authored";
        o.AddComponent<Zorbel::Levels::LevelDataContainer>().m_levelData.Reset(own);
        o.AddComponent<SetTextFromLevelData>();
        o.SetActive(true);
        return text;
    }

    engine::testing::TestWorld world;
    Zorbel::Levels::LevelData ownLevel;
    Zorbel::Levels::LevelData chosenLevel;
};

// Both labels have the same level of their own, so the tagged carrier alone accounts for the
// difference. It is created between the two, before the second label awakes, and its level takes
// precedence.
TEST_F(LevelNameTest, ShowsTheChosenLevelElseItsOwn) {
    engine::Text& own = MakeLabel(&ownLevel);
    world.Step();
    EXPECT_EQ(own.text, "Own Level");

    engine::SceneObject& carrier = world.CreateObject("Level Data");
    carrier.SetTag("LevelData");
    carrier.AddComponent<Zorbel::Levels::LevelDataContainer>().m_levelData.Reset(&chosenLevel);
    engine::Text& chosen = MakeLabel(&ownLevel);
    world.Step();
    EXPECT_EQ(chosen.text, "Chosen Level");
}

// Neither source has a level: the label's container is null, and this test's new world holds no
// tagged carrier. The authored text must survive, with a warning in the log.
TEST_F(LevelNameTest, NoLevelLeavesTheTextAndSaysSo) {
    engine::Text& text = MakeLabel(nullptr);
    world.Step();
    EXPECT_EQ(text.text, "authored");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "found no level"));
}

}  // namespace
