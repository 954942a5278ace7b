#pragma once
// `TextMesh`: text shown in the 3D scene (labels over objects, floating numbers).

#include <string>

#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class TextMesh : public Component {
  public:
    std::string text;
    Color color = Color::White();

    static void Reflect(TypeBuilder<TextMesh>& t) {
        t.Field("text", &TextMesh::text).Field("color", &TextMesh::color);
    }
};

}  // namespace engine
