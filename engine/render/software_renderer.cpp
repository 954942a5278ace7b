/*
 * Draws a camera's view on the CPU by testing a ray for each pixel against the quads in the scene.
 * RenderCameraView chooses the working buffers and RenderWith does the rest: it turns visible
 * renderers into quads, sorts them, has DrawQuads blend them into the target, and passes the
 * resulting colour and depth to the image effects. Nothing here clears the target, so its earlier
 * colour shows through and its earlier depth takes part in the depth test.
 */
#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/effects/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/textures/render_texture.h"
#include "engine/render/textures/sprite.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr float kSpritePixelsPerUnit = 100.0f;

// One quad to draw: a corner and two edges in world space, what fills it and its sort key.
struct Quad {
    Vector3 origin;
    // The edges keep their full length: a point on the quad is origin + a*u + b*v with a and b
    // from 0 to 1.
    Vector3 u;
    Vector3 v;
    const Texture* texture = nullptr;  // null: plain colour
    Rect uvRect{0, 0, 1, 1};           // the part of the texture the quad shows (0..1)
    Vector2 uvOffset{0.0f};
    bool repeat = false;
    Color tint = Color::White();
    // Measured along the view direction from the eye, so it is negative for a centre behind the
    // camera.
    float sortDistance = 0.0f;
};

Color SampleTexture(const Texture& texture, float u, float v) {
    const int w = texture.width();
    const int h = texture.height();
    if (w <= 0 || h <= 0) return Color::Clear();
    // The clamp handles the far edge: with a width of 4, u = 1 gives column 4, which becomes 3.
    const int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(w))), 0, w - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(h))), 0, h - 1);
    if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) return t2d->GetPixel(x, y);
    if (const auto* rt = dynamic_cast<const RenderTexture*>(&texture)) return rt->GetPixel(x, y);
    // White leaves the tint as it is when multiplied, so other kinds of texture draw as plain
    // colour.
    return Color::White();
}

Color MaterialTint(const Material* material) {
    if (material && material->HasProperty(Material::kMainColor)) return material->color();
    return Color::White();
}

// Builds the corner and edges in the object's space, then moves them to world space. On false the
// quad may be partly filled and must be dropped, as RenderWith does.
bool MakeQuad(Renderer& renderer, Quad& quad) {
    Material* material = renderer.sharedMaterial.Get();
    Vector3 corner, edgeU, edgeV;
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
        const Sprite* s = sprite->sprite.Get();
        const Texture2D* texture = s ? s->texture.Get() : nullptr;
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return false;
        const Rect r = s->textureRect();
        const float w = r.width / kSpritePixelsPerUnit;
        const float h = r.height / kSpritePixelsPerUnit;
        corner = Vector3(-w * 0.5f, -h * 0.5f, 0.0f);
        edgeU = Vector3(w, 0.0f, 0.0f);
        edgeV = Vector3(0.0f, h, 0.0f);
        quad.texture = texture;
        const auto tw = static_cast<float>(texture->width());
        const auto th = static_cast<float>(texture->height());
        // Pixels become fractions of the texture: a 64-pixel-wide rectangle at x = 32 in a
        // 128-pixel texture gives x 0.25 and width 0.5, and is 0.64 units wide in the world.
        quad.uvRect = Rect{r.x / tw, r.y / th, r.width / tw, r.height / th};
        quad.tint = sprite->color * MaterialTint(material);
    } else if (dynamic_cast<MeshRenderer*>(&renderer) || dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
        const Bounds& b = renderer.localBounds;
        corner = Vector3(b.center.x - b.extents.x, b.center.y - b.extents.y, b.center.z);
        edgeU = Vector3(2.0f * b.extents.x, 0.0f, 0.0f);
        edgeV = Vector3(0.0f, 2.0f * b.extents.y, 0.0f);
        quad.tint = MaterialTint(material);
        if (material && !dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
            quad.texture = material->mainTexture();
            quad.uvOffset = material->mainTextureOffset();
            quad.repeat = true;
        }
    } else {
        return false;  // lines and anything else have no quad
    }
    const Matrix4x4 m = renderer.GetTransform().LocalToWorldMatrix();
    // The corner is transformed as a point and the edges as vectors, so the object's position is
    // counted once, in the origin.
    quad.origin = MultiplyPoint(m, corner);
    quad.u = MultiplyVector(m, edgeU);
    quad.v = MultiplyVector(m, edgeV);
    // The cross product's length is the quad's area. A box or scale that is flat in x or y gives
    // zero, and such a quad could not be hit by a ray.
    return glm::length(glm::cross(quad.u, quad.v)) > 0.0f;
}

bool Drawn(const Renderer& renderer, std::uint32_t cullingMask) {
    if (renderer.IsDestroying() || !renderer.IsActiveAndEnabled()) return false;
    const int layer = renderer.GetSceneObject().Layer();
    // Each layer owns one bit: layer 3 is drawn when the mask contains 8. The shift needs a layer
    // from 0 to 31.
    return ((cullingMask >> layer) & 1u) != 0u;
}

// Rounding down, not toward zero, makes negative coordinates wrap as well: -0.25 becomes 0.75.
float Fraction(float x) {
    return x - std::floor(x);
}

// Blends `src` over the byte pixel at `p`.
void BlendOver(std::uint8_t* p, const Color& src) {
    // The old pixel is read before any byte is written, since all four results depend on it. White
    // at alpha 0.5 over opaque black gives 128 in each colour channel and 255 in alpha.
    const Color dst = texture_detail::FromBytes(p);
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    p[0] = texture_detail::ToByte(src.r * a + dst.r * (1.0f - a));
    p[1] = texture_detail::ToByte(src.g * a + dst.g * (1.0f - a));
    p[2] = texture_detail::ToByte(src.b * a + dst.b * (1.0f - a));
    p[3] = texture_detail::ToByte(a + dst.a * (1.0f - a));
}

void DrawQuads(const Camera& camera, RenderTexture& target, const std::vector<Quad>& quads,
               std::span<float> depth) {
    const int width = target.width();
    const int height = target.height();
    // The inverse takes normalised view coordinates back to world space, so rays follow the
    // camera's own matrices whatever the projection is.
    const Matrix4x4 toWorld = InverseMatrix(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const Transform& t = camera.GetTransform();
    const Vector3 eye = t.Position();
    const Vector3 forward = t.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    const float nearPlane = camera.nearClipPlane;
    const float range = camera.farClipPlane - camera.nearClipPlane;
    // Written as a negation so that a NaN range returns too; the depth division below needs a
    // positive one.
    if (!(range > 0.0f)) return;
    std::span<std::uint8_t> color = target.ColorBuffer();
    auto unproject = [&](float nx, float ny, float nz) {
        const glm::vec4 p = toWorld * glm::vec4(nx, ny, nz, 1.0f);
        return p.w != 0.0f ? Vector3(p) / p.w : Vector3(p);
    };
    for (int y = 0; y < height; ++y) {
        // With a height of 4, row 0 maps to -0.75 and row 3 to 0.75, the centres of the rows.
        const float ny = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
        for (int x = 0; x < width; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const Vector3 from = unproject(nx, ny, -1.0f);
            // Left unnormalised on purpose: `dir` spans the whole way from the near plane to the
            // far plane, so s from 0 to 1 covers just the visible stretch.
            const Vector3 dir = unproject(nx, ny, 1.0f) - from;
            const std::size_t index =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            for (const Quad& q : quads) {
                // from + s*dir = origin + a*u + b*v, solved by Cramer's rule.
                const Vector3 rhs = q.origin - from;
                const Vector3 nu = -q.u;
                const Vector3 nv = -q.v;
                const float det = glm::dot(dir, glm::cross(nu, nv));
                // A determinant near zero means that the ray runs parallel to the quad's plane,
                // and dividing by it would be meaningless.
                if (std::fabs(det) < 1e-12f) continue;
                const float s = glm::dot(rhs, glm::cross(nu, nv)) / det;
                const float a = glm::dot(dir, glm::cross(rhs, nv)) / det;
                const float b = glm::dot(dir, glm::cross(nu, rhs)) / det;
                if (s < 0.0f || s > 1.0f || a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f) continue;
                const Vector3 hit = from + dir * s;
                // Depth is measured along the view axis, not along the ray. With near 1 and far
                // 101, a hit 26 units ahead gets 25 / 100 = 0.25.
                const float d = (glm::dot(hit - eye, forward) - nearPlane) / range;
                // Equal depth passes, so of two quads in one plane the later in the list is drawn
                // over the earlier. The negated range test also rejects NaN.
                if (!(d >= 0.0f && d <= 1.0f) || d > depth[index]) continue;
                Color c = q.tint;
                if (q.texture) {
                    float u = q.uvRect.x + a * q.uvRect.width + q.uvOffset.x;
                    float v = q.uvRect.y + b * q.uvRect.height + q.uvOffset.y;
                    if (q.repeat) {
                        u = Fraction(u);
                        v = Fraction(v);
                    }
                    c = c * SampleTexture(*q.texture, u, v);
                }
                // Must come before the depth write: a fully transparent texel then hides nothing,
                // whereas a partly transparent one does write depth.
                if (c.a <= 0.0f) continue;
                BlendOver(&color[index * 4u], c);
                depth[index] = d;
            }
        }
    }
}

// The buffers of a render, kept by the world so that a warm render allocates little. A render
// started from inside another (an effect rendering a camera) uses buffers of its own.
struct RenderBuffers {
    std::vector<Quad> quads;
    std::vector<float> depth;
    std::vector<Ref<ImageEffect>> effects;
};

class SoftwareRenderScratch final : public WorldService {
  public:
    RenderBuffers buffers;
    // True while a render in this world is using the shared buffers.
    bool busy = false;
};

void RenderWith(Camera& camera, RenderTexture& target, RenderBuffers& buffers);

}  // namespace

void RenderCameraView(Camera& camera, RenderTexture& target) {
    auto& scratch = camera.GetWorld().GetOrAddService<SoftwareRenderScratch>();
    // A nested render would clear the quad and effect lists while the outer one may still be
    // looping over them.
    if (scratch.busy) {
        RenderBuffers own;
        RenderWith(camera, target, own);
        return;
    }
    scratch.busy = true;
    RenderWith(camera, target, scratch.buffers);
    scratch.busy = false;
}

namespace {

void RenderWith(Camera& camera, RenderTexture& target, RenderBuffers& buffers) {
    const Transform& view = camera.GetTransform();
    const Vector3 eye = view.Position();
    const Vector3 forward = view.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    std::vector<Quad>& quads = buffers.quads;
    quads.clear();
    for (Renderer* renderer : camera.GetWorld().FindObjectsOfType<Renderer>()) {
        // A fresh quad for each renderer, so that a texture, offset or repeat flag from the one
        // before cannot carry over.
        Quad quad;
        if (!Drawn(*renderer, camera.cullingMask) || !MakeQuad(*renderer, quad)) continue;
        const Vector3 center = quad.origin + (quad.u + quad.v) * 0.5f;
        quad.sortDistance = glm::dot(center - eye, forward);
        quads.push_back(quad);
    }
    // Far to near; insertion sort keeps equal distances in object order and allocates nothing.
    for (std::size_t i = 1; i < quads.size(); ++i)
        for (std::size_t k = i; k > 0 && quads[k].sortDistance > quads[k - 1].sortDistance; --k)
            std::swap(quads[k], quads[k - 1]);

    // A target without a depth buffer still gets depth-tested drawing and depth for its effects.
    std::span<float> depth = target.DepthBuffer();
    const std::size_t pixels =
        static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
    // A target without depth has an empty span, which differs from the pixel count. The substitute
    // is refilled with 1, the far value, for every render, while a target's own depth is kept as
    // it stands.
    if (depth.size() != pixels) {
        buffers.depth.assign(pixels, 1.0f);
        depth = buffers.depth;
    }
    if (!quads.empty()) DrawQuads(camera, target, quads, depth);

    // Effects run even when no quad was drawn, on the target's own colour buffer and the depth
    // that drawing used.
    ImageBuffers image{target.width(), target.height(), target.ColorBuffer(), depth};
    const auto time = static_cast<float>(camera.GetWorld().GetClock().time);
    // The effects are taken before any runs; one that an effect destroys is skipped.
    std::vector<Ref<ImageEffect>>& effects = buffers.effects;
    effects.clear();
    for (ImageEffect* effect : camera.GetSceneObject().GetComponents<ImageEffect>())
        effects.emplace_back(*effect);
    for (const Ref<ImageEffect>& ref : effects)
        if (ImageEffect* effect = ref.Get(); effect && !effect->IsDestroying()) effect->Process(image, time);
    effects.clear();
}

}  // namespace

}  // namespace engine
