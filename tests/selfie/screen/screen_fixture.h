/*
 * Gives screen tests two build steps, one for the roster and one for the screen, and keeps
 * pointers to what they make. SetUp only sets the unlock flags, so a test can leave the roster out
 * or add it after the screen. Both steps activate their objects at the end, once the references
 * are filled in, and the screen opens only when the test steps the world.
 */
#pragma once
// The selfie screen built in code: a roster of three heads (Crystak and Reekwing unlocked, Pyrant
// locked), the screen object with its canvas group, the select state, the state manager and a
// recording graph, and the tracking assist on an object of its own.

#include <array>
#include <vector>

#include "engine/graph/graph_owner.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "selfie/heads/character_manager.h"
#include "selfie/screen/select_state.h"
#include "selfie/screen/state_manager.h"
#include "selfie/screen/user_tracking_assist.h"
#include "tests/selfie/selfie_fixture.h"
#include "tests/support/recording_graph.h"

namespace selfie_testing {

using Zorbel::SelfieMode::CharacterManager;
using Zorbel::SelfieMode::SelectState;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::SelfieMode::StateManager;
using Zorbel::SelfieMode::States;
using Zorbel::SelfieMode::UserTrackingAssist;

class ScreenTest : public SelfieTest {
  protected:
    static constexpr std::array<SelfieModeHeads, 3> kHeads = {
        SelfieModeHeads::CRYSTAK, SelfieModeHeads::PYRANT, SelfieModeHeads::REEKWING};

    void SetUp() override {
        SelfieTest::SetUp();
        // Unlocked heads come first, so the roster runs Crystak, Reekwing, Pyrant, which is not
        // the order of kHeads.
        for (SelfieModeHeads head : Globals::SelfieModeHeads())
            Globals::SaveData().SetIsHeadUnlocked(head, false);
        Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::CRYSTAK, true);
        Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::REEKWING, true);
    }

    void BuildRoster() {
        charactersObject = &world.CreateObject("Characters", nullptr, false);
        manager = &charactersObject->AddComponent<CharacterManager>();
        for (SelfieModeHeads head : kHeads) {
            // Heads are children of the inactive roster object, which is activated after their
            // slots are filled.
            engine::SceneObject& object = world.CreateObject("Head", &charactersObject->GetTransform());
            manager->m_alienHeadObjects[static_cast<std::size_t>(head)].Reset(&object);
        }
        charactersObject->SetActive(true);
    }

    // The screen; `managerFirst` puts the state manager before the select state on the object.
    void BuildScreen(bool managerFirst, bool withGraph = true, bool withAssist = true) {
        // The screen stays inactive while its components are added and wired, so none of them
        // awakes with an empty reference. Call this once per test, as the arrows are appended to
        // `buttons`.
        screen = &world.CreateObject("Select", nullptr, false);
        group = &screen->AddComponent<engine::CanvasGroup>();
        if (withGraph) screen->AddComponent<engine::GraphOwner>().SetGraph(support::RecordingGraph());
        if (managerFirst) stateManager = &screen->AddComponent<StateManager>();
        select = &screen->AddComponent<SelectState>();
        if (!managerFirst) stateManager = &screen->AddComponent<StateManager>();
        select->myCG.Reset(group);

        // The parts start out unlike an open screen: preview hidden, calibration shown, emblem
        // transparent, arrows not interactable. A test can then tell that the opening changed
        // them.
        preview = &world.CreateObject("Preview", nullptr, false);
        calibration = &world.CreateObject("Calibration");
        subMask = &world.CreateObject("SubMask").AddComponent<engine::CanvasGroup>();
        emblem = &world.CreateObject("Emblem").AddComponent<engine::CanvasGroup>();
        emblem->SetAlpha(0.0f);
        emblem->interactable = false;
        for (int i = 0; i < 2; ++i) {
            engine::Button& button = world.CreateObject("Arrow").AddComponent<engine::Button>();
            button.interactable = false;
            buttons.push_back(&button);
            select->selectButtons.emplace_back(&button);
        }
        select->videoPreview.Reset(preview);
        select->calibrationUI.Reset(calibration);
        select->subMaskCG.Reset(subMask);
        select->prismexCG.Reset(emblem);
        if (withAssist) {
            engine::SceneObject& assistObject = world.CreateObject("Assist");
            assist = &assistObject.AddComponent<UserTrackingAssist>();
            assist->SetEnabled(false);  // no tracker here: only its switch is looked at
            select->userTrackingAssist.Reset(assist);
        }
        screen->SetActive(true);
    }

    // Needs BuildRoster first, since it reads `manager` and the head objects without a null check.
    // It looks at each head's own active flag, not at that of the parent.
    bool AllHeadsHidden() const {
        for (SelfieModeHeads head : kHeads) {
            if (manager->HeadObject(head)->ActiveSelf()) return false;
        }
        return true;
    }

    // This is the recorder's own list, not a copy, so clearing it starts a new count.
    std::vector<std::string>& Events() { return support::RecordedGraphEvents::Get().events; }

    // These pointers own nothing and stay null until the matching build step has run; `assist`
    // also stays null when the screen is built without one.
    engine::SceneObject* charactersObject = nullptr;
    CharacterManager* manager = nullptr;
    engine::SceneObject* screen = nullptr;
    engine::CanvasGroup* group = nullptr;
    StateManager* stateManager = nullptr;
    SelectState* select = nullptr;
    engine::SceneObject* preview = nullptr;
    engine::SceneObject* calibration = nullptr;
    engine::CanvasGroup* subMask = nullptr;
    engine::CanvasGroup* emblem = nullptr;
    std::vector<engine::Button*> buttons;
    UserTrackingAssist* assist = nullptr;
};

}  // namespace selfie_testing
