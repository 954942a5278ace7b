#include "selfie/register_selfie_types.h"

void RegisterSelfieTypes(engine::TypeRegistry& registry) {
    (void)registry;
}
