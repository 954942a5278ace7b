#pragma once
// Registers the UI toolkit's types with a type registry.

namespace engine {

class TypeRegistry;

// engine.RectTransform, engine.Canvas, engine.CanvasGroup, engine.Graphic, engine.Image,
// engine.RawImage, engine.Text, engine.Selectable, engine.Button, engine.Toggle, engine.Slider.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
