#include "selfie/heads/register_heads_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/heads/head_icon_collection.h"

void RegisterHeadsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    registry.Register<HeadIconCollection, engine::DataAsset>("Zorbel.SelfieMode.HeadIconCollection");
}
