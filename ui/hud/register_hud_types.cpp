/*
 * Ties HUD component classes to the names the type registry knows them by. Each Register call
 * gives a concrete class, its base and a string, and the function keeps no state of its own: it
 * only fills the registry the caller passes in. A component added to the HUD needs its own call
 * here, with its header included above.
 */
#include "ui/hud/register_hud_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/hud/boss_health_bar.h"
#include "ui/hud/combo_ui.h"
#include "ui/hud/device_widgets.h"
#include "ui/hud/indicator_arrows.h"
#include "ui/hud/input_buttons.h"
#include "ui/hud/level_badges.h"
#include "ui/hud/minimap.h"
#include "ui/hud/portrait_cooldown.h"
#include "ui/hud/reticle_widgets.h"
#include "ui/hud/transformation_widgets.h"

// The using directive lets the calls name HUD classes without a prefix, so Prismex below is the
// HUD class and not the Gameplay::Prismex device. The strings are unaffected by it and have to be
// spelled in full.
void RegisterHudTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::HUD;
    using engine::Component;
    registry.Register<ManageManualAttackButton, Component>("Zorbel.UI.HUD.ManageManualAttackButton");
    registry.Register<ManageSpecialAbilityButton, Component>("Zorbel.UI.HUD.ManageSpecialAbilityButton");
    registry.Register<DispatchMessageOnPointerDown, Component>("Zorbel.UI.HUD.DispatchMessageOnPointerDown");
    registry.Register<DispatchMessageOnPointerUp, Component>("Zorbel.UI.HUD.DispatchMessageOnPointerUp");
    registry.Register<BecomeAlienOnClick, Component>("Zorbel.UI.HUD.BecomeAlienOnClick");
    registry.Register<TransformOnClick, Component>("Zorbel.UI.HUD.TransformOnClick");
    // Failure and success are registered as two classes because each fixes its outcome in its
    // default constructor. Their common base takes the outcome through a protected constructor and
    // has no entry here.
    registry.Register<EnableObjectOnTransformationFailure, Component>(
        "Zorbel.UI.HUD.EnableObjectOnTransformationFailure");
    registry.Register<EnableObjectOnTransformationSuccessful, Component>(
        "Zorbel.UI.HUD.EnableObjectOnTransformationSuccessful");
    registry.Register<ManageTransformationVFX, Component>("Zorbel.UI.HUD.ManageTransformationVFX");
    registry.Register<Health, Component>("Zorbel.UI.HUD.Health");
    registry.Register<Prismex, Component>("Zorbel.UI.HUD.Prismex");
    registry.Register<SelectedAlien, Component>("Zorbel.UI.HUD.SelectedAlien");
    registry.Register<SetSpecialAbilityIcon, Component>("Zorbel.UI.HUD.SetSpecialAbilityIcon");
    registry.Register<SetCharacterIcon, Component>("Zorbel.UI.HUD.SetCharacterIcon");
    registry.Register<SetPortraitInteractable, Component>("Zorbel.UI.HUD.SetPortraitInteractable");
    registry.Register<SetImageFromChapter, Component>("Zorbel.UI.HUD.SetImageFromChapter");
    registry.Register<SetActiveIfBooster, Component>("Zorbel.UI.HUD.SetActiveIfBooster");
    // ComboUI lives in the global namespace, so its string carries no dotted prefix and the
    // leading :: states the scope.
    registry.Register<::ComboUI, Component>("ComboUI");
    // Both reticle classes derive from ReticleWidget but name Component as their base, and
    // ReticleWidget itself has no entry.
    registry.Register<ManageReticleAnimator, Component>("Zorbel.UI.HUD.ManageReticleAnimator");
    registry.Register<SetReticleColor, Component>("Zorbel.UI.HUD.SetReticleColor");
    registry.Register<Minimap, Component>("Zorbel.UI.HUD.Minimap");
    registry.Register<PositionRelativeTo, Component>("Zorbel.UI.HUD.PositionRelativeTo");
    registry.Register<SetMinimapColor, Component>("Zorbel.UI.HUD.SetMinimapColor");
    registry.Register<RotateTo, Component>("Zorbel.UI.HUD.RotateTo");
    registry.Register<ManageIndicatorArrows, Component>("Zorbel.UI.HUD.ManageIndicatorArrows");
    registry.Register<SetIndicatorArrowVisibility, Component>("Zorbel.UI.HUD.SetIndicatorArrowVisibility");
    registry.Register<SetIndicatorArrowPosition, Component>("Zorbel.UI.HUD.SetIndicatorArrowPosition");
    registry.Register<SetupBossHealthBar, Component>("Zorbel.UI.HUD.SetupBossHealthBar");
    registry.Register<BossHealthBarComponents, Component>("Zorbel.UI.HUD.BossHealthBarComponents");
    registry.Register<BossHealthBar, Component>("Zorbel.UI.HUD.BossHealthBar");
}
