/*
 * Passes one type registry through the registration function of each UI folder in turn, starting
 * with the shared widgets. No state is kept here: whatever the folder functions add goes into the
 * caller's registry. A new UI folder needs both its header included and its function called here
 * to take part.
 */
#include "ui/register_game_ui_types.h"

#include "ui/alien_select/register_alien_select_types.h"
#include "ui/hud/missions/register_hud_mission_types.h"
#include "ui/hud/register_hud_types.h"
#include "ui/level_overview/register_level_overview_types.h"
#include "ui/location_select/register_location_select_types.h"
#include "ui/pause_menu/register_pause_menu_types.h"
#include "ui/powerup_selection/register_powerup_selection_types.h"
#include "ui/results/register_results_types.h"
#include "ui/upgrade_shop/register_upgrade_shop_types.h"
#include "ui/widgets/register_widget_types.h"

void RegisterGameUiTypes(engine::TypeRegistry& registry) {
    RegisterWidgetTypes(registry);
    RegisterUpgradeShopTypes(registry);
    RegisterResultsTypes(registry);
    RegisterPauseMenuTypes(registry);
    RegisterAlienSelectTypes(registry);
    RegisterPowerupSelectionTypes(registry);
    RegisterLocationSelectTypes(registry);
    RegisterLevelOverviewTypes(registry);
    RegisterHudTypes(registry);
    RegisterHudMissionTypes(registry);
}
