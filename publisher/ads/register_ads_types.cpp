/*
 * Enters the ads components in the type registry, each with engine::Component as its base and its
 * class name as text, so renaming a class does not change its registered name.
 */
#include "publisher/ads/register_ads_types.h"

#include "engine/reflect/type_registry.h"
#include "publisher/ads/ad_components.h"
#include "publisher/ads/dfp_manager.h"

void RegisterAdsTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<DFPManager, Component>("DFPManager");
    registry.Register<BannerOnLoad, Component>("BannerOnLoad");
    registry.Register<InterstitialOnPlay, Component>("InterstitialOnPlay");
    registry.Register<ApplyNativeAd, Component>("ApplyNativeAd");
    registry.Register<SchemeStart, Component>("SchemeStart");
    registry.Register<SchemeTest, Component>("SchemeTest");
}
