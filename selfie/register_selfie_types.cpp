/*
 * Passes one registry through the registration function of each selfie folder; a type added to a
 * listed folder needs no change here, while a new folder needs an include and a call.
 */
#include "selfie/register_selfie_types.h"

#include "selfie/effects/register_effects_types.h"
#include "selfie/filters/register_filters_types.h"
#include "selfie/heads/register_heads_types.h"
#include "selfie/screen/register_screen_types.h"
#include "selfie/show/register_show_types.h"
#include "selfie/tracking/register_tracking_types.h"

void RegisterSelfieTypes(engine::TypeRegistry& registry) {
    RegisterHeadsTypes(registry);
    RegisterFiltersTypes(registry);
    RegisterShowTypes(registry);
    RegisterTrackingTypes(registry);
    RegisterScreenTypes(registry);
    RegisterEffectsTypes(registry);
}
