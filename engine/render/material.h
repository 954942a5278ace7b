#pragma once
// `Material`: how a renderer's surface looks, as named properties: floats, colours, textures and
// texture offsets. The main texture is the texture property "_MainTex", the main colour "_Color".
// A material asset is shared by every renderer that names it; `Renderer::material()` gives a
// renderer its own copy.
//
//     assets/Materials/Head.asset.json
//     {"type": "engine.Material", "fields": {"floats": {"_DissolveAmount": 1},
//      "colors": {"_Color": {"r": 1, "g": 1, "b": 1, "a": 1}},
//      "textures": {"_MainTex": {"asset": "Textures/Head"}}, "textureOffsets": {"_MainTex": {"x": 0, "y":
//      0}}}}
//
// Reading a property that was never set gives zero (clear for colours, null for textures).

#include <map>
#include <string>
#include <string_view>

#include "engine/content/data_asset.h"
#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/texture.h"

namespace engine {

class Material : public DataAsset {
  public:
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kMainColor = "_Color";

    Material() = default;
    // A copy of the properties, as a new material that belongs to no file; named after the source
    // with " (Instance)" appended.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    // True when a property of any kind has the name.
    bool HasProperty(std::string_view name) const;

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);

    Texture* mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(Texture* texture) { SetTexture(kMainTexture, texture); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTexture, offset); }
    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& value) { SetColor(kMainColor, value); }

    static void Reflect(TypeBuilder<Material>& t) {
        t.Field("floats", &Material::floats_)
            .Field("colors", &Material::colors_)
            .Field("textures", &Material::textures_)
            .Field("textureOffsets", &Material::textureOffsets_);
    }

  private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> textureOffsets_;
};

}  // namespace engine
