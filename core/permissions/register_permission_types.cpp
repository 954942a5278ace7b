/*
 * Gives the permission layer's component types the text names under which the registry knows them.
 * The names are literals and do not follow the C++ identifiers, so a renamed class keeps its
 * registered name until the literal is changed.
 */
#include "core/permissions/register_permission_types.h"

#include "core/permissions/ios_switches.h"
#include "core/permissions/permission_manager.h"
#include "core/permissions/permitto.h"
#include "core/permissions/permitto_tester.h"
#include "engine/reflect/type_registry.h"

void RegisterPermissionTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel;
    // The same text as `Permitto::kTypeName`, which the singleton base uses in its holder's name
    // and its log lines; change the two together.
    registry.Register<Nimbo::Tools::Permitto, Component>("Nimbo.Tools.Permitto");
    registry.Register<Permissions::PermissionManager, Component>("Zorbel.Permissions.PermissionManager");
    registry.Register<Permissions::RequestPermissions, Component>("Zorbel.Permissions.RequestPermissions");
    registry.Register<Permissions::SetActiveIfPermissionsGranted, Component>(
        "Zorbel.Permissions.SetActiveIfPermissionsGranted");
    registry.Register<Permissions::SetEnabledIfPermissionsGranted, Component>(
        "Zorbel.Permissions.SetEnabledIfPermissionsGranted");
    registry.Register<Permissions::SetInteractableIfPermissionsGranted, Component>(
        "Zorbel.Permissions.SetInteractableIfPermissionsGranted");
    // This class is in the global namespace, so its name has no prefix.
    registry.Register<PermittoTester, Component>("PermittoTester");
    // Registered on this platform as well, because the three switches still act here, with the
    // flag reversed.
    registry.Register<iOS::SetActiveIfiOS, Component>("Zorbel.iOS.SetActiveIfiOS");
    registry.Register<iOS::SetEnabledIfiOS, Component>("Zorbel.iOS.SetEnabledIfiOS");
    registry.Register<iOS::SetInteractableIfiOS, Component>("Zorbel.iOS.SetInteractableIfiOS");
    registry.Register<iOS::NativePermissions, Component>("Zorbel.iOS.NativePermissions");
    registry.Register<iOS::PlayShutterSound, Component>("Zorbel.iOS.PlayShutterSound");
}
