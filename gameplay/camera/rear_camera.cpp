/*
 * Brings up the rear camera in a routine that waits first for permission and then for the device.
 * The component may be disabled during either wait, so the routine checks itself after both.
 * StartPreview and OnDisable are linked by activeCamera: while it is empty, OnDisable has nothing
 * to stop.
 */
#include "gameplay/camera/rear_camera.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace Zorbel::Utils {

using engine::CameraFacing;

bool HasRearCamera(const engine::CameraDevices& devices) {
    for (const engine::CameraDeviceInfo& device : devices.Devices())
        if (device.facing == CameraFacing::Rear) return true;
    return false;
}

void RearCameraPreview::Start() {
    StartRoutine(StartPreview());
}

engine::Routine RearCameraPreview::StartPreview() {
    engine::CameraDevices& devices = engine::CameraDevices::Get(GetWorld());
    engine::CameraPermissionRequest permission = devices.RequestPermission();
    co_await permission;
    if (!IsActiveAndEnabled()) co_return;
    if (!permission.Granted()) {
        engine::LogError("User did not grant camera permissions");
        co_return;
    }
    if (!HasRearCamera(devices)) co_return;
    // Set before the running check, so OnDisable also stops a camera that was already running when
    // this preview found it.
    activeCamera = CameraFacing::Rear;
    if (devices.IsRunning(CameraFacing::Rear)) co_return;

    // The completion outlives this routine when the preview goes first: it stops the camera it
    // brought up unless the preview is still there and enabled.
    engine::Ref<RearCameraPreview> self(this);
    // Captured directly because the component, and with it GetWorld, may be gone when the
    // completion runs. The devices object must outlive the pending start.
    engine::CameraDevices* owner = &devices;
    engine::CameraStart start =
        devices.Start(CameraFacing::Rear, [self, owner](engine::Texture2D*, int, int) {
            RearCameraPreview* alive = self.Get();
            if (!alive || !alive->IsActiveAndEnabled()) owner->Stop(CameraFacing::Rear);
        });
    co_await start;
    if (!IsActiveAndEnabled()) {
        // The completion may already have stopped the camera, hence the check.
        if (devices.IsRunning(CameraFacing::Rear)) devices.Stop(CameraFacing::Rear);
        co_return;
    }
    // A failed start leaves the image's texture as it was.
    if (!start.Started()) co_return;
    engine::LogInfo("Started camera preview with resolution {}x{}", start.Width(), start.Height());
    if (engine::RawImage* image = preview.Get()) image->texture.Reset(start.Preview());
}

void RearCameraPreview::OnDisable() {
    if (!activeCamera) return;
    engine::CameraDevices& devices = engine::CameraDevices::Get(GetWorld());
    if (devices.IsRunning(*activeCamera)) devices.Stop(*activeCamera);
}

void ReleaseRearCameraOnStart::Start() {
    engine::CameraDevices& devices = engine::CameraDevices::Get(GetWorld());
    if (HasRearCamera(devices) && devices.IsRunning(CameraFacing::Rear)) devices.Stop(CameraFacing::Rear);
}

}  // namespace Zorbel::Utils
