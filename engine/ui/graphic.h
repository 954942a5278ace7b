#pragma once
// `Graphic`: the base of UI elements that draw (images, raw images, texts). A graphic with
// `raycastTarget` set catches the pointer over its screen rectangle (see EventSystem).

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Component {
  public:
    using RequiredComponents = Requires<RectTransform>;

    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // The closest canvas at or above the graphic.
    Canvas* canvas() const;
    // Whether the pointer at the screen point would stop here: active and enabled, a raycast
    // target inside a screen-space canvas, not hidden by a group, and the point inside its rectangle.
    bool Raycast(const Vector2& screenPoint) const;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
