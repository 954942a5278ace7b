#include "publisher/register_publisher_types.h"

#include "publisher/ads/register_ads_types.h"

void RegisterPublisherTypes(engine::TypeRegistry& registry) {
    RegisterAdsTypes(registry);
}
