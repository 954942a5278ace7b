#pragma once
// The software rasteriser behind `Camera::Render`: draws the world's renderers into the camera's
// target as flat quads, then runs the camera's enabled image effects.
//
// What is drawn:
// - `MeshRenderer`: the quad of `localBounds` in the object's XY plane (at the box's centre z),
//   textured with the material's main texture (repeating, shifted by its offset) times its
//   "_Color" (white when the material has no colour);
// - `SkinnedMeshRenderer`: the same quad as a flat silhouette in the material's colour;
// - `SpriteRenderer`: the sprite's rectangle, 100 pixels to a unit, centred on the object, times
//   the renderer's colour (and the material's colour when it has one).
// Only active, enabled renderers on a layer in the camera's culling mask are drawn, from far to
// near by the distance of their centre along the view, each blended over what is there, with a
// depth test and depth write against the target's linear depth buffer (0 near, 1 far). Pixels are
// sampled at their centres; each pixel's ray is intersected with each quad, so perspective and
// orthographic views are exact and nothing needs clipping.

namespace engine {

class Camera;
class RenderTexture;

// Draws the scene as `camera` sees it into `target` (created) and runs the camera's effects.
void RenderCameraView(Camera& camera, RenderTexture& target);

}  // namespace engine
