/*
 * Reads a device capability when a component is enabled and writes the result to its target's
 * active, enabled or interactable state. Nothing polls, so the result stands until the next
 * enable. The interactable switches find their Selectable in Awake, ahead of OnEnable, and an
 * empty target reference is skipped.
 */
#include "gameplay/camera/device_switches.h"

#include "engine/device/application.h"
#include "engine/render/devices/camera_device.h"
#include "engine/scene/scene_object.h"
#include "gameplay/camera/rear_camera.h"

namespace Zorbel::Controls {

namespace {
// With false the answer is inverted: a device without a gyroscope then yields true.
bool GyroMatches(bool valueToSet) {
    return engine::SystemInfo::supportsGyroscope() == valueToSet;
}
}  // namespace

void SetActiveIfGyroSupported::OnEnable() {
    if (engine::SceneObject* target = m_objectToSetActive.Get()) target->SetActive(GyroMatches(m_valueToSet));
}

void SetEnabledIfGyroSupported::OnEnable() {
    if (engine::Component* target = m_behaviourToEnable.Get()) target->SetEnabled(GyroMatches(m_valueToSet));
}

void SetInteractableIfGyroSupported::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
}

void SetInteractableIfGyroSupported::OnEnable() {
    if (engine::Selectable* selectable = m_selectable.Get())
        selectable->interactable = GyroMatches(m_valueToSet);
}

}  // namespace Zorbel::Controls

namespace Zorbel::Utils {

void SetInteractableIfCameraPresent::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
}

void SetInteractableIfCameraPresent::OnEnable() {
    if (engine::Selectable* selectable = m_selectable.Get())
        selectable->interactable = HasRearCamera(engine::CameraDevices::Get(GetWorld()));
}

}  // namespace Zorbel::Utils
