#include "publisher/register_publisher_types.h"

#include "publisher/ads/register_ads_types.h"
#include "publisher/video/register_video_types.h"

void RegisterPublisherTypes(engine::TypeRegistry& registry) {
    RegisterAdsTypes(registry);
    RegisterVideoTypes(registry);
}
