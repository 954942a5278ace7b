/*
 * Lists three classes in the type registry, each tied to its base Component and to a literal name
 * that renaming the C++ class would not change.
 */
#include "core/save/register_save_types.h"

#include "core/save/cheats.h"
#include "core/save/save_to_disk.h"
#include "core/save/save_to_player_prefs.h"
#include "engine/reflect/type_registry.h"

void RegisterSaveTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Save;
    using engine::Component;
    registry.Register<SaveToDisk, Component>("Zorbel.Save.SaveToDisk");
    registry.Register<SaveToPlayerPrefs, Component>("Zorbel.Save.SaveToPlayerPrefs");
    registry.Register<Cheats, Component>("Zorbel.Save.Cheats");
}
