/*
 * Ties each tracking class to its base kind and to the name string it is registered under.
 */
#include "selfie/tracking/register_tracking_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/tracking/character_bind_data.h"
#include "selfie/tracking/character_offset_controller.h"
#include "selfie/tracking/face_tracker.h"
#include "selfie/tracking/face_tracker_binder.h"

void RegisterTrackingTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    // The bindings are a data asset, which the binder holds through AssetRef; the other three are
    // components that sit on scene objects.
    registry.Register<CharacterBindData, engine::DataAsset>("Zorbel.SelfieMode.CharacterBindData");
    registry.Register<FaceTracker, Component>("Zorbel.SelfieMode.FaceTracker");
    registry.Register<FaceTrackerBinder, Component>("Zorbel.SelfieMode.FaceTrackerBinder");
    registry.Register<CharacterOffsetController, Component>("Zorbel.SelfieMode.CharacterOffsetController");
}
