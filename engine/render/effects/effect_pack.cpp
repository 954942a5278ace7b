/*
 * Ties each effect kind to its component type, its registered name and the filter that runs it.
 * Adding an effect turns a run-time kind into the matching template instance, and each instance's
 * Apply comes back to one dispatcher here, which checks the buffers and calls the filter. The
 * gradient kinds share a single filter and differ only in a lookup table built from colour stops.
 * The remaining functions find, switch or destroy effects by comparing the kinds of an object's
 * components.
 */
#include "engine/render/effects/effect_pack.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/effects/effect_filters.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Indexed by the kind's numeric value, so the order must follow the enum. Swapping two entries
// would register each type under the other's name.
constexpr std::array<std::string_view, kImageEffectKindCount> kTypeNames = {
    "engine.effects.Ascii",        "engine.effects.ArcadeTv",      "engine.effects.OldMovieTv",
    "engine.effects.NightVision",  "engine.effects.Blueprint",     "engine.effects.PaperDrawing",
    "engine.effects.WavingFlag",   "engine.effects.WaterDrops",    "engine.effects.HexagonMask",
    "engine.effects.Funk",         "engine.effects.GradientMap1",  "engine.effects.GradientMap2",
    "engine.effects.GradientMap3", "engine.effects.GradientMap4",  "engine.effects.GradientMap5",
    "engine.effects.GradientMap6", "engine.effects.GradientMap7",  "engine.effects.GradientMap8",
    "engine.effects.GradientMap9", "engine.effects.GradientMap10", "engine.effects.Anomaly",
    "engine.effects.BinaryGlyphs", "engine.effects.Snow",          "engine.effects.GreenScreen",
    "engine.effects.Mist",         "engine.effects.FallingCode",   "engine.effects.Crosshatch",
    "engine.effects.OldFilmCuts",  "engine.effects.Blizzard",      "engine.effects.Rain",
};

// A colour at a position from 0 to 1. Each map needs at least two stops in rising order, the first
// at 0 and the last at 1, because the table builder reads them in pairs.
struct Stop {
    float at;
    std::uint8_t r, g, b;
};

// The colour stops of the ten gradient maps, dark end first.
const std::vector<Stop>& GradientStops(int map) {
    static const std::array<std::vector<Stop>, 10> kStops = {{
        {{0.0f, 20, 10, 60}, {0.5f, 200, 40, 120}, {1.0f, 255, 230, 120}},                     // dusk
        {{0.0f, 0, 30, 40}, {0.6f, 0, 160, 160}, {1.0f, 220, 255, 250}},                       // lagoon
        {{0.0f, 40, 0, 0}, {0.4f, 200, 40, 0}, {0.8f, 255, 200, 0}, {1.0f, 255, 255, 230}},    // ember
        {{0.0f, 10, 40, 10}, {0.5f, 90, 170, 40}, {1.0f, 240, 255, 200}},                      // moss
        {{0.0f, 30, 0, 60}, {0.5f, 0, 200, 255}, {1.0f, 255, 255, 255}},                       // neon
        {{0.0f, 60, 30, 10}, {0.5f, 170, 120, 70}, {1.0f, 250, 235, 200}},                     // sepia
        {{0.0f, 0, 0, 0}, {0.33f, 120, 0, 160}, {0.66f, 255, 90, 60}, {1.0f, 255, 250, 150}},  // heat
        {{0.0f, 10, 20, 70}, {1.0f, 250, 160, 200}},                                           // candy
        {{0.0f, 0, 0, 0}, {1.0f, 120, 255, 120}},                                              // terminal
        {{0.0f, 255, 255, 255}, {1.0f, 0, 0, 0}},                                              // negative
    }};
    // The index is not checked here; the caller passes 0 to 9, having first tested that the kind
    // is a gradient map.
    return kStops[static_cast<std::size_t>(map)];
}

// Relies on the ten gradient kinds having consecutive enum values; a kind placed between them
// would be taken for a gradient.
bool IsGradientMap(ImageEffectKind kind) {
    return kind >= ImageEffectKind::GradientMap1 && kind <= ImageEffectKind::GradientMap10;
}

// An enum variable can hold a cast integer that names no kind, so this test comes before the name
// table is indexed.
bool IsKind(ImageEffectKind kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kImageEffectKindCount;
}

// A template argument must be known at compile time, so the fold compares the run-time kind with
// each value in turn and constructs the one that matches. The comma expression makes both branches
// an int, as the conditional needs. Without a match the pointer stays null.
template <int... K>
std::unique_ptr<KindedImageEffect> MakeEffect(ImageEffectKind kind, std::integer_sequence<int, K...>) {
    std::unique_ptr<KindedImageEffect> made;
    ((static_cast<int>(kind) == K
          ? (made = std::make_unique<PackEffect<static_cast<ImageEffectKind>(K)>>(), 0)
          : 0),
     ...);
    return made;
}

// Expands to one registration per value, run from left to right in the order of the enum.
template <int... K>
void RegisterAll(TypeRegistry& registry, std::integer_sequence<int, K...>) {
    (registry.Register<PackEffect<static_cast<ImageEffectKind>(K)>, KindedImageEffect>(
         kTypeNames[static_cast<std::size_t>(K)]),
     ...);
}

// Leaves out effects already being destroyed, so callers neither change nor count them. The result
// is a separate list, so callers do not walk the object's components while changing them.
std::vector<KindedImageEffect*> EffectsOfKind(const SceneObject& object, ImageEffectKind kind) {
    std::vector<KindedImageEffect*> out;
    for (KindedImageEffect* effect : object.GetComponents<KindedImageEffect>())
        if (!effect->IsDestroying() && effect->Kind() == kind) out.push_back(effect);
    return out;
}

}  // namespace

std::string_view ImageEffectTypeName(ImageEffectKind kind) {
    return IsKind(kind) ? kTypeNames[static_cast<std::size_t>(kind)] : std::string_view();
}

std::array<std::array<std::uint8_t, 4>, 256> GradientMapTable(ImageEffectKind kind) {
    std::array<std::array<std::uint8_t, 4>, 256> table{};
    // The table is zero-initialised, so for other kinds the alpha bytes are 0 too, while gradient
    // entries have alpha 255.
    if (!IsGradientMap(kind)) return table;
    const std::vector<Stop>& stops =
        GradientStops(static_cast<int>(kind) - static_cast<int>(ImageEffectKind::GradientMap1));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float t = static_cast<float>(i) / 255.0f;
        // Finds the upper stop of the pair around t; starting at 1 keeps the lower index valid,
        // and the last stop is the limit. For the first map, entry 64 has t = 0.251 and lies
        // between the stops at 0 and 0.5, so f is 0.502 and red becomes 20 + 180 * 0.502, rounded
        // to 110. Entry 128 is just past 0.5 and uses the next pair.
        std::size_t k = 1;
        while (k + 1 < stops.size() && stops[k].at < t) ++k;
        const Stop& a = stops[k - 1];
        const Stop& b = stops[k];
        // Two stops at the same position would divide by zero; the upper one's colour is taken
        // instead.
        const float f = b.at > a.at ? std::clamp((t - a.at) / (b.at - a.at), 0.0f, 1.0f) : 1.0f;
        // Works in float because a channel may fall between stops, as in the last map from 255 to
        // 0, and rounds to the nearest byte.
        auto channel = [f](std::uint8_t x, std::uint8_t y) {
            return static_cast<std::uint8_t>(
                std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * f));
        };
        table[i] = {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
    }
    return table;
}

void RunImageEffectFilter(ImageEffectKind kind, ImageBuffers& image, float time, std::uint32_t seed,
                          std::vector<std::uint8_t>& scratch) {
    using K = ImageEffectKind;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // The pixel helpers index the buffers without bounds checks, so sizes that do not agree end
    // here with the image unchanged. Colour needs four bytes per pixel and depth one value, even
    // for filters that ignore depth.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != pixels * 4u ||
        image.depth.size() != pixels)
        return;
    // Handled ahead of the switch, which has no cases for these ten kinds. The table is built
    // again on each call.
    if (IsGradientMap(kind)) {
        effects::GradientMap(image, GradientMapTable(kind));
        return;
    }
    switch (kind) {
        case K::Ascii:
            return effects::Ascii(image, scratch);
        case K::ArcadeTv:
            return effects::ArcadeTv(image, scratch);
        case K::OldMovieTv:
            return effects::OldMovieTv(image, time, seed);
        case K::NightVision:
            return effects::NightVision(image, time, seed);
        case K::Blueprint:
            return effects::Blueprint(image, scratch);
        case K::PaperDrawing:
            return effects::PaperDrawing(image, seed, scratch);
        case K::WavingFlag:
            return effects::WavingFlag(image, time, scratch);
        case K::WaterDrops:
            return effects::WaterDrops(image, time, seed, scratch);
        case K::HexagonMask:
            return effects::HexagonMask(image, scratch);
        case K::Funk:
            return effects::Funk(image, time);
        case K::Anomaly:
            return effects::Anomaly(image, time, seed, scratch);
        case K::BinaryGlyphs:
            return effects::BinaryGlyphs(image, time, seed);
        case K::Snow:
            return effects::Snow(image, time, seed);
        case K::GreenScreen:
            return effects::GreenScreen(image);
        case K::Mist:
            return effects::Mist(image);
        case K::FallingCode:
            return effects::FallingCode(image, time, seed);
        case K::Crosshatch:
            return effects::Crosshatch(image);
        case K::OldFilmCuts:
            return effects::OldFilmCuts(image, time, seed, scratch);
        case K::Blizzard:
            return effects::Blizzard(image, time, seed);
        case K::Rain:
            return effects::Rain(image, time, seed);
        // Reached only by values outside the enum, for which the image stays as it is.
        default:
            return;
    }
}

KindedImageEffect* AddImageEffect(SceneObject& object, ImageEffectKind kind) {
    std::unique_ptr<KindedImageEffect> effect =
        MakeEffect(kind, std::make_integer_sequence<int, kImageEffectKindCount>());
    if (!effect) {
        LogError("AddImageEffect on '{}': {} is not an effect kind", object.Name(), static_cast<int>(kind));
        return nullptr;
    }
    // Ownership moves to the object, and the caller gets a plain pointer. The downcast holds
    // because the component added is the one made above.
    return static_cast<KindedImageEffect*>(&object.AddComponent(std::move(effect)));
}

KindedImageEffect* GetImageEffect(const SceneObject& object, ImageEffectKind kind) {
    for (KindedImageEffect* effect : object.GetComponents<KindedImageEffect>())
        if (!effect->IsDestroying() && effect->Kind() == kind) return effect;
    return nullptr;
}

// The result tells whether an effect was found, not whether its flag changed: enabling one that is
// already enabled still returns true.
bool SetImageEffectEnabled(SceneObject& object, ImageEffectKind kind, bool enabled) {
    const std::vector<KindedImageEffect*> found = EffectsOfKind(object, kind);
    for (KindedImageEffect* effect : found) effect->SetEnabled(enabled);
    return !found.empty();
}

// Duplicates go together: an object with two effects of the kind loses both in one call.
bool RemoveImageEffect(SceneObject& object, ImageEffectKind kind) {
    const std::vector<KindedImageEffect*> found = EffectsOfKind(object, kind);
    for (KindedImageEffect* effect : found) object.GetWorld().Destroy(effect);
    return !found.empty();
}

// Goes from base to derived, so both effect bases are registered before the types that name them.
void RegisterImageEffectTypes(TypeRegistry& registry) {
    registry.Register<ImageEffect, Component>("engine.ImageEffect");
    registry.Register<KindedImageEffect, ImageEffect>("engine.KindedImageEffect");
    RegisterAll(registry, std::make_integer_sequence<int, kImageEffectKindCount>());
}

}  // namespace engine
