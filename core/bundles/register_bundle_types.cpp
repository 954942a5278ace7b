/*
 * Makes BundleManager known to the type registry as an engine::Component under its qualified name.
 */
#include "core/bundles/register_bundle_types.h"

#include "core/bundles/bundle_manager.h"
#include "engine/reflect/type_registry.h"

void RegisterBundleTypes(engine::TypeRegistry& registry) {
    registry.Register<Zorbel::AssetBundles::BundleManager, engine::Component>(
        "Zorbel.AssetBundles.BundleManager");
}
