/*
 * Enters the render types into the given registry, pairing each with a base class and a text name.
 * Bases registered here come before the types built on them, as Texture does before Texture2D.
 * Asset files use these names in their "type" field, so changing one breaks the files that carry
 * it.
 */
#include "engine/render/render_registration.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/textures/render_texture.h"
#include "engine/render/textures/sprite.h"
#include "engine/render/textures/texture.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Texture, DataAsset>("engine.Texture");
    registry.Register<Texture2D, Texture>("engine.Texture2D");
    registry.Register<RenderTexture, Texture>("engine.RenderTexture");
    registry.Register<Sprite, DataAsset>("engine.Sprite");
    registry.Register<Material, DataAsset>("engine.Material");
    registry.Register<Camera, Component>("engine.Camera");
    registry.Register<Renderer, Component>("engine.Renderer");
    registry.Register<MeshRenderer, Renderer>("engine.MeshRenderer");
    // Its registered base is Renderer, not MeshRenderer.
    registry.Register<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer");
    registry.Register<SpriteRenderer, Renderer>("engine.SpriteRenderer");
    registry.Register<LineRenderer, Renderer>("engine.LineRenderer");
    registry.Register<TextMesh, Component>("engine.TextMesh");
}

}  // namespace engine
