/*
 * Registers the three ad components, each with Component as its base and its class name as the
 * string, in the registry the caller supplies.
 */
#include "progression/ads/register_ad_policy_types.h"

#include "engine/reflect/type_registry.h"
#include "progression/ads/ad_manager.h"

void RegisterAdPolicyTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<AdManager, Component>("AdManager");
    registry.Register<IncrementNumLevelsPlayedOnStart, Component>("IncrementNumLevelsPlayedOnStart");
    registry.Register<SetInteractableIfAdPlayable, Component>("SetInteractableIfAdPlayable");
}
