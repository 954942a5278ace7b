/*
 * Passes one registry through the registration function of each folder; a new folder's function
 * must be added here to be included.
 */
#include "publisher/register_publisher_types.h"

#include "publisher/ads/register_ads_types.h"
#include "publisher/legal/register_legal_types.h"
#include "publisher/startup/register_startup_types.h"
#include "publisher/video/register_video_types.h"

void RegisterPublisherTypes(engine::TypeRegistry& registry) {
    RegisterStartupTypes(registry);
    RegisterLegalTypes(registry);
    RegisterAdsTypes(registry);
    RegisterVideoTypes(registry);
}
