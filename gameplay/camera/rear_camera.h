#pragma once
// The rear camera's live image behind the level:
//
//   RearCameraPreview         on start asks for the camera permission, then starts the rear camera
//                             (unless it runs already) and shows its picture in `preview`; stops it
//                             again when disabled;
//   ReleaseRearCameraOnStart  stops a running rear camera when its scene starts.
//
// A preview that is disabled or destroyed while its start is still under way stops the camera that
// start brings up: the start's completion checks the preview, and so does the routine after each
// wait (a routine ends with its object, so the completion check covers a destroyed preview).

#include <optional>

#include "engine/reflect/type_builder.h"
#include "engine/render/devices/camera_device.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/raw_image.h"

namespace Zorbel::Utils {

// Whether the device query finds a rear-facing camera.
bool HasRearCamera(const engine::CameraDevices& devices);

class RearCameraPreview : public engine::Component {
  public:
    engine::Ref<engine::RawImage> preview;

    // The camera in use, once the start found one.
    std::optional<engine::CameraFacing> ActiveCamera() const { return activeCamera; }

    static void Reflect(engine::TypeBuilder<RearCameraPreview>& t) {
        t.Field("preview", &RearCameraPreview::preview);
    }

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine StartPreview();

    std::optional<engine::CameraFacing> activeCamera;
};

class ReleaseRearCameraOnStart : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ReleaseRearCameraOnStart>&) {}

  protected:
    void Start() override;
};

}  // namespace Zorbel::Utils
