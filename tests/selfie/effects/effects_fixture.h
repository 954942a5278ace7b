#pragma once
// Heads for the effect tests: objects with a skinned mesh of four blend shapes and an animator
// whose controller has the flags the effects set ("Activated" and "Active"), and the selfie
// screen's state holder, which the time-based effects ask whether the screen is selecting.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/renderer.h"
#include "selfie/screen/state_manager.h"
#include "tests/selfie/selfie_fixture.h"

namespace selfie_testing {

class EffectsTest : public SelfieTest {
  protected:
    void SetUp() override {
        SelfieTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::AnimatorController::TryFromText(
            R"({"parameters": [{"name": "Activated", "type": "bool"}, {"name": "Active", "type": "bool"}],
                "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
            controller, error))
            << error;
    }

    // The controller goes before the world does, and the effects clear their flags while the
    // world tears down, so the animators let go of it first.
    void TearDown() override {
        for (const engine::Ref<engine::Animator>& animator : animators) {
            if (engine::Animator* a = animator.Get()) a->SetController(nullptr);
        }
        SelfieTest::TearDown();
    }

    // An inactive object with a mesh and an animator.
    engine::SceneObject& MakeHead(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& head =
            world.CreateObject(name, parent ? &parent->GetTransform() : nullptr, false);
        head.AddComponent<engine::SkinnedMeshRenderer>().blendShapeCount = 4;
        auto& animator = head.AddComponent<engine::Animator>();
        animator.SetController(&controller);
        animators.emplace_back(&animator);
        return head;
    }

    static engine::SkinnedMeshRenderer& Mesh(engine::SceneObject& head) {
        return *head.GetComponent<engine::SkinnedMeshRenderer>();
    }
    static engine::Animator& Anim(engine::SceneObject& head) {
        return *head.GetComponent<engine::Animator>();
    }

    // The state holder alone (no select state: it warns once and still enters `Select`).
    Zorbel::SelfieMode::StateManager& OpenScreen() {
        engine::SceneObject& object = world.CreateObject("Screen", nullptr, false);
        auto& manager = object.AddComponent<Zorbel::SelfieMode::StateManager>();
        object.SetActive(true);
        return manager;
    }

    engine::AnimatorController controller;
    std::vector<engine::Ref<engine::Animator>> animators;
};

}  // namespace selfie_testing
