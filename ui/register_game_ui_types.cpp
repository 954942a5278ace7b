#include "ui/register_game_ui_types.h"

#include "ui/hud/missions/register_hud_mission_types.h"
#include "ui/pause_menu/register_pause_menu_types.h"
#include "ui/results/register_results_types.h"
#include "ui/upgrade_shop/register_upgrade_shop_types.h"
#include "ui/widgets/register_widget_types.h"

void RegisterGameUiTypes(engine::TypeRegistry& registry) {
    RegisterWidgetTypes(registry);
    RegisterUpgradeShopTypes(registry);
    RegisterResultsTypes(registry);
    RegisterPauseMenuTypes(registry);
    RegisterHudMissionTypes(registry);
}
