#include "ui/register_game_ui_types.h"

#include "ui/hud/register_hud_types.h"

void RegisterGameUiTypes(engine::TypeRegistry& registry) {
    RegisterHudTypes(registry);
}
