/*
 * Enters the pause screen and the time-scale switches in the type registry, each with Component as
 * its base; the dotted strings do not follow a class rename.
 */
#include "ui/pause_menu/register_pause_menu_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/pause_menu/pause_widgets.h"

void RegisterPauseMenuTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::PauseMenu;
    using engine::Component;
    registry.Register<ShowPauseOnGameClose, Component>("Zorbel.UI.PauseMenu.ShowPauseOnGameClose");
    registry.Register<SetTimescale, Component>("Zorbel.UI.PauseMenu.SetTimescale");
    registry.Register<SetTimescale0, Component>("Zorbel.UI.PauseMenu.SetTimescale0");
    registry.Register<SetTimescale1, Component>("Zorbel.UI.PauseMenu.SetTimescale1");
}
