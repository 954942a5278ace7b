#include "publisher/register_publisher_types.h"

#include "publisher/legal/register_legal_types.h"
#include "publisher/startup/register_startup_types.h"

void RegisterPublisherTypes(engine::TypeRegistry& registry) {
    RegisterStartupTypes(registry);
    RegisterLegalTypes(registry);
}
