/*
 * Maps the camera components to string names in a registry supplied by the caller.
 * AccelerometerLook is declared in the global namespace and is registered without a prefix, while
 * the others carry their namespace as a dotted prefix. The using directives stand inside the
 * function, so they do not affect the rest of the file.
 */
#include "gameplay/camera/register_camera_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/camera/camera_look.h"
#include "gameplay/camera/device_switches.h"
#include "gameplay/camera/gyro_attitude.h"
#include "gameplay/camera/rear_camera.h"

void RegisterCameraTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<AccelerometerLook, Component>("AccelerometerLook");

    using namespace Zorbel::Controls;
    registry.Register<CameraControls, Component>("Zorbel.Controls.CameraControls");
    registry.Register<GyroAttitude, Component>("Zorbel.Controls.GyroAttitude");
    registry.Register<InstantiateOrGetGyroAttitude, Component>(
        "Zorbel.Controls.InstantiateOrGetGyroAttitude");
    registry.Register<GyroLook, Component>("Zorbel.Controls.GyroLook");
    registry.Register<UpdateGyroAttitudeOnClick, Component>("Zorbel.Controls.UpdateGyroAttitudeOnClick");
    registry.Register<UpdateGyroAttitudeOnStart, Component>("Zorbel.Controls.UpdateGyroAttitudeOnStart");
    registry.Register<SimpleSmoothMouseLook, Component>("Zorbel.Controls.SimpleSmoothMouseLook");
    registry.Register<SetActiveIfGyroSupported, Component>("Zorbel.Controls.SetActiveIfGyroSupported");
    registry.Register<SetEnabledIfGyroSupported, Component>("Zorbel.Controls.SetEnabledIfGyroSupported");
    registry.Register<SetInteractableIfGyroSupported, Component>(
        "Zorbel.Controls.SetInteractableIfGyroSupported");

    using namespace Zorbel::Utils;
    // The second directive adds to the first instead of replacing it, so an unqualified name
    // declared in both namespaces would be ambiguous from here on.
    registry.Register<RearCameraPreview, Component>("Zorbel.Utils.RearCameraPreview");
    registry.Register<ReleaseRearCameraOnStart, Component>("Zorbel.Utils.ReleaseRearCameraOnStart");
    registry.Register<SetInteractableIfCameraPresent, Component>(
        "Zorbel.Utils.SetInteractableIfCameraPresent");
}
