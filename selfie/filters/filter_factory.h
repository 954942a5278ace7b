#pragma once
// `FilterFactory`: the table from a camera filter to the image-effect kind that draws it, and the
// operations that add, find, enable, disable and remove those effects on a camera's object. Every
// operation looks the table up the same way, so a value outside FILTER_ONE..FILTER_TWENTY_NINE
// always means the rain effect (the kind of FILTER_THIRTY).

#include "core/enums.h"
#include "engine/render/effects/effect_pack.h"

namespace engine {
class SceneObject;
}

namespace Zorbel::SelfieMode {

class FilterFactory {
  public:
    static engine::ImageEffectKind EffectKindOf(SelfieModeFilters type);

    static void AddFilter(engine::SceneObject& object, SelfieModeFilters type);
    // The effect of the filter's kind on the object, or null.
    static engine::KindedImageEffect* GetFilterOfType(const engine::SceneObject& object,
                                                      SelfieModeFilters type);
    // Destroys (at the end of the frame) the effect that GetFilterOfType finds.
    static void RemoveFilterOfType(engine::SceneObject& object, SelfieModeFilters type);
    static void EnableFilterOfType(engine::SceneObject& object, SelfieModeFilters type);
    static void DisableAllFilters(engine::SceneObject& object);
    // One effect for each filter value (thirty components), left as the pack makes them.
    static void AddAllFilters(engine::SceneObject& object);
    static void RemoveAllFilters(engine::SceneObject& object);
};

}  // namespace Zorbel::SelfieMode
