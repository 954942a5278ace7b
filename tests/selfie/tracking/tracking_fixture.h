/*
 * Gives tests of the face-tracking driver a scene that they can still adjust before it wakes up.
 * SetUp fixes the save data, the device and the bindings; a test may then change boundHead or the
 * bindings, calls BuildDriver, and lets StartPreview step the world until the driver has laid out
 * the preview. Objects whose components need fields are created inactive, filled in and then
 * activated. The raw pointers kept here own nothing and stay null until the Build methods have
 * run.
 */
#pragma once
// A selfie scene built in code: the roster with head objects (each with a skinned mesh of 12 blend
// shapes), the two cameras, the preview quad under its parent and grand-parent, the anchor, and the
// driver with its binder, awoken once their fields are set.

#include <array>
#include <memory>
#include <string>

#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/devices/camera_device.h"
#include "engine/render/devices/face_tracker.h"
#include "engine/render/renderer.h"
#include "selfie/heads/character_manager.h"
#include "selfie/tracking/character_bind_data.h"
#include "selfie/tracking/face_tracker.h"
#include "selfie/tracking/face_tracker_binder.h"
#include "tests/selfie/selfie_fixture.h"

namespace selfie_testing {

using Zorbel::SelfieMode::CharacterBindData;
using Zorbel::SelfieMode::CharacterManager;
using Zorbel::SelfieMode::FaceTracker;
using Zorbel::SelfieMode::FaceTrackerBinder;
using Zorbel::SelfieMode::SelfieModeHeads;

class TrackingTest : public SelfieTest {
  protected:
    static constexpr SelfieModeHeads kHead = SelfieModeHeads::CRYSTAK;
    static constexpr SelfieModeHeads kOtherHead = SelfieModeHeads::PYRANT;

    void SetUp() override {
        SelfieTest::SetUp();
        // Locking the listed heads before unlocking kHead makes the start independent of the
        // save's defaults. kOtherHead gets an object in the roster but stays locked until a test
        // unlocks it.
        for (SelfieModeHeads head : Globals::SelfieModeHeads())
            Globals::SaveData().SetIsHeadUnlocked(head, false);
        Globals::SaveData().SetIsHeadUnlocked(kHead, true);
        SetDeviceModel("Pixel 6");
        // A portrait screen of 9:16, set before a driver exists so that it starts with these
        // values.
        engine::Device::Get(world).screen.width = 1080;
        engine::Device::Get(world).screen.height = 1920;
        // Bindings in field order on blend shapes 0 to 11, each from 0 to 130.
        CharacterBlendshapeDataFields(bindings);
    }

    static void CharacterBlendshapeDataFields(CharacterBindData& data) {
        // The position in this array is the blend shape index: jaw gets 0, eyeRight 1,
        // browLeftOuter 3 and noseWrinkle 11. Reordering the entries changes which weight a test
        // has to read, and a further entry needs both the loop bound below and blendShapeCount in
        // BuildRoster raised from 12.
        Zorbel::SelfieMode::CharacterBlendshapeData* fields[] = {&data.jaw,
                                                                 &data.eyeRight,
                                                                 &data.eyeLeft,
                                                                 &data.browLeftOuter,
                                                                 &data.browLeftInner,
                                                                 &data.browRightOuter,
                                                                 &data.browRightInner,
                                                                 &data.browLeftLowerer,
                                                                 &data.browRightLowerer,
                                                                 &data.lipStretcherLeft,
                                                                 &data.lipStretcherRight,
                                                                 &data.noseWrinkle};
        for (int i = 0; i < 12; ++i) {
            fields[i]->blendShapeIndex = i;
            fields[i]->limits = engine::Vector2(0.0f, 130.0f);
        }
    }

    void SetDeviceModel(const std::string& model) { engine::Device::Get(world).system.deviceModel = model; }
    engine::FaceTrackerDevice& Device() { return engine::FaceTrackerDevice::Get(world); }
    engine::SyntheticFace& Face() { return Device().Face(); }

    // The roster, with objects for kHead and kOtherHead; not awoken until BuildDriver.
    void BuildRoster() {
        // Inactive, so that the manager does not awake before its head slots are filled;
        // BuildDriver activates it.
        managerObject = &world.CreateObject("Characters", nullptr, false);
        manager = &managerObject->AddComponent<CharacterManager>();
        for (SelfieModeHeads head : {kHead, kOtherHead}) {
            engine::SceneObject& object = world.CreateObject("Head", &managerObject->GetTransform());
            auto& mesh = object.AddComponent<engine::SkinnedMeshRenderer>();
            mesh.blendShapeCount = 12;
            // The head's enum value is its slot, here and in `meshes`. Slots of heads without an
            // object stay null.
            manager->m_alienHeadObjects[static_cast<std::size_t>(head)].Reset(&object);
            meshes[static_cast<std::size_t>(head)] = &mesh;
        }
    }

    // Cameras, preview, anchor and the driver with its binder (bindings for `boundHead` only).
    void BuildDriver(int filterWindow = 4, bool withRoster = true) {
        // A roster that the test built itself is kept. With withRoster false and no earlier
        // BuildRoster, manager and all meshes stay null, so Head and Mesh must not be used.
        if (withRoster && !manager) BuildRoster();
        engine::SceneObject& mainObject = world.CreateObject("Main Camera", nullptr, false);
        mainObject.SetTag("MainCamera");
        mainCamera = &mainObject.AddComponent<engine::Camera>();
        mainCamera->orthographic = true;
        mainObject.SetActive(true);
        arCamera = &world.CreateObject("AR Camera").AddComponent<engine::Camera>();

        previewRoot = &world.CreateObject("Preview Root");
        // An offset on the grand-parent makes the quad's world position differ from its local one,
        // so a mix-up of the two spaces shows in a test.
        previewRoot->GetTransform().SetLocalPosition(engine::Vector3(3.0f, -4.0f, 5.0f));
        engine::SceneObject& parent = world.CreateObject("Preview Parent", &previewRoot->GetTransform());
        quad = &world.CreateObject("Preview Quad", &parent.GetTransform());
        quadRenderer = &quad->AddComponent<engine::MeshRenderer>();
        anchor = &world.CreateObject("Anchor");

        trackerObject = &world.CreateObject("Tracker", nullptr, false);
        tracker = &trackerObject->AddComponent<FaceTracker>();
        tracker->ARCamera.Reset(arCamera);
        tracker->videoPreviewTransform.Reset(&quad->GetTransform());
        tracker->anchor3D.Reset(&anchor->GetTransform());
        tracker->cameraRenderer.Reset(quadRenderer);
        tracker->filterWindow = filterWindow;
        // Resized first because the loop below writes by index; 20 is also the size of `meshes`.
        tracker->m_skinnedMeshRenderers.resize(20);
        for (std::size_t i = 0; i < meshes.size(); ++i) tracker->m_skinnedMeshRenderers[i].Reset(meshes[i]);
        binder = &trackerObject->AddComponent<FaceTrackerBinder>();
        binder->m_characterBindData.resize(20);
        // boundHead is read here and not again, so a test must set it before it calls BuildDriver.
        // The slot refers to the fixture's own `bindings` member.
        binder->m_characterBindData[static_cast<std::size_t>(boundHead)].Reset(&bindings);

        // The roster goes first, so that the manager is awake when the driver and the binder look
        // for the current head.
        if (managerObject) managerObject->SetActive(true);
        trackerObject->SetActive(true);
    }

    // Steps until the preview has started and the driver laid it out (at most 30 frames).
    bool StartPreview() {
        // InitDone is asked before each step, so a preview that is already laid out costs no
        // frame. Running out of frames is reported through the result, which the caller has to
        // check.
        for (int i = 0; i < 30 && !tracker->InitDone(); ++i) world.Step();
        return tracker->InitDone();
    }

    engine::SceneObject* Head(SelfieModeHeads head) const { return manager->HeadObject(head); }
    // Needs a built roster, and a head that has a mesh: kHead or kOtherHead.
    engine::SkinnedMeshRenderer& Mesh(SelfieModeHeads head) {
        return *meshes[static_cast<std::size_t>(head)];
    }

    SelfieModeHeads boundHead = kHead;  // the head that has bindings
    CharacterBindData bindings;
    engine::SceneObject* managerObject = nullptr;
    CharacterManager* manager = nullptr;
    std::array<engine::SkinnedMeshRenderer*, 20> meshes{};
    engine::Camera* mainCamera = nullptr;
    engine::Camera* arCamera = nullptr;
    engine::SceneObject* previewRoot = nullptr;
    engine::SceneObject* quad = nullptr;
    engine::MeshRenderer* quadRenderer = nullptr;
    engine::SceneObject* anchor = nullptr;
    engine::SceneObject* trackerObject = nullptr;
    FaceTracker* tracker = nullptr;
    FaceTrackerBinder* binder = nullptr;
};

}  // namespace selfie_testing
