/*
 * Registers each UI component type under a fixed "engine." name together with its base type. Bases
 * come before the types derived from them: Graphic precedes Image, RawImage and Text, and
 * Selectable precedes Button, Toggle and Slider. The names are string literals, so renaming a C++
 * class does not change them.
 */
#include "engine/ui/ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<RectTransform, Component>("engine.RectTransform");
    registry.Register<Canvas, Component>("engine.Canvas");
    registry.Register<CanvasGroup, Component>("engine.CanvasGroup");
    registry.Register<Graphic, Component>("engine.Graphic");
    registry.Register<Image, Graphic>("engine.Image");
    registry.Register<RawImage, Graphic>("engine.RawImage");
    registry.Register<Text, Graphic>("engine.Text");
    // Its declaration arrives through one of the headers above; none is included under its name.
    registry.Register<Selectable, Component>("engine.Selectable");
    registry.Register<Button, Selectable>("engine.Button");
    registry.Register<Toggle, Selectable>("engine.Toggle");
    registry.Register<Slider, Selectable>("engine.Slider");
}

}  // namespace engine
