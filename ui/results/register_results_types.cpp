/*
 * Enters the results components in the given registry, each with Component as base and a literal
 * dotted name that does not follow a class rename.
 */
#include "ui/results/register_results_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/results/results_widgets.h"

void RegisterResultsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::Results;
    using engine::Component;
    registry.Register<CountUpCurrency, Component>("Zorbel.UI.Results.CountUpCurrency");
    registry.Register<SetNumStars, Component>("Zorbel.UI.Results.SetNumStars");
    registry.Register<NextLevelOnClick, Component>("Zorbel.UI.Results.NextLevelOnClick");
}
