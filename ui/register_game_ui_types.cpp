#include "ui/register_game_ui_types.h"

void RegisterGameUiTypes(engine::TypeRegistry& registry) {
    (void)registry;
}
