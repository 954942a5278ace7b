/*
 * Stores properties in one map per kind, so a name such as "_MainTex" can hold both a texture and
 * an offset. Most getters share Lookup, which never adds an entry, and the setters share Store,
 * which updates or inserts.
 */
#include "engine/render/material.h"

namespace engine {

namespace {

template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it != map.end() ? it->second : fallback;
}

template <class Map, class T>
void Store(Map& map, std::string_view name, T value) {
    // The maps compare string views directly, so a string is allocated only when the name is new.
    auto it = map.find(name);
    if (it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(name), std::move(value));
}

}  // namespace

// The maps are copied, so later changes to one material leave the other alone, but both refer to
// the same textures.
Material::Material(const Material& source)
    : DataAsset(),
      floats_(source.floats_),
      colors_(source.colors_),
      textures_(source.textures_),
      textureOffsets_(source.textureOffsets_) {
    SetName(source.Name() + " (Instance)");
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.contains(name) || colors_.contains(name) || textures_.contains(name) ||
           textureOffsets_.contains(name);
}

float Material::GetFloat(std::string_view name) const {
    return Lookup(floats_, name, 0.0f);
}
void Material::SetFloat(std::string_view name, float value) {
    Store(floats_, name, value);
}

Color Material::GetColor(std::string_view name) const {
    return Lookup(colors_, name, Color::Clear());
}
void Material::SetColor(std::string_view name, const Color& value) {
    Store(colors_, name, value);
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.Get() : nullptr;
}
// Setting null keeps the entry, so HasProperty still reports the name although GetTexture returns
// null.
void Material::SetTexture(std::string_view name, Texture* texture) {
    Store(textures_, name, Ref<Texture>(texture));
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    return Lookup(textureOffsets_, name, Vector2(0.0f));
}
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    Store(textureOffsets_, name, offset);
}

}  // namespace engine
