#include "publisher/register_publisher_types.h"

#include "publisher/legal/register_legal_types.h"

void RegisterPublisherTypes(engine::TypeRegistry& registry) {
    RegisterLegalTypes(registry);
}
