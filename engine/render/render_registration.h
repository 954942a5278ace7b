#pragma once
// Registers the rendering types with a type registry.

namespace engine {

class TypeRegistry;

// engine.Texture, engine.Texture2D, engine.RenderTexture, engine.Sprite, engine.Material,
// engine.Camera, engine.Renderer, engine.MeshRenderer, engine.SkinnedMeshRenderer,
// engine.SpriteRenderer, engine.LineRenderer, engine.TextMesh.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
