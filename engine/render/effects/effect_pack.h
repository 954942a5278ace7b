#pragma once
// The effect pack: thirty kinds of full-screen image effect, each a camera component (an
// `ImageEffect`) that filters the camera's RGBA8 image, some with its depth. They are added,
// enabled, disabled and removed by kind:
//
//     engine::AddImageEffect(cameraObject, engine::ImageEffectKind::Rain)->SetEnabled(false);
//     engine::SetImageEffectEnabled(cameraObject, engine::ImageEffectKind::Rain, true);
//
// Kinds that move (grain, drops, particles, hue) read the time the camera passes (the game time)
// and the effect's `seed`; nothing reads a global random generator, so one time and seed always
// give the same picture.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/render/effects/image_effect.h"

namespace engine {

class SceneObject;
class TypeRegistry;

enum class ImageEffectKind {
    Ascii = 0,          // glyph cells from built-in 8 x 8 bitmaps
    ArcadeTv = 1,       // barrel warp, scanlines, RGB mask, vignette
    OldMovieTv = 2,     // sepia, grain, flicker
    NightVision = 3,    // green gain, noise, binocular mask
    Blueprint = 4,      // white edges on blue with a grid
    PaperDrawing = 5,   // dark edges on paper grain
    WavingFlag = 6,     // sine waves through the picture
    WaterDrops = 7,     // refracting drops running down
    HexagonMask = 8,    // hexagonal cells with dark borders
    Funk = 9,           // hue turning over time
    GradientMap1 = 10,  // ten luminance lookup tables, each built from colour stops
    GradientMap2 = 11,
    GradientMap3 = 12,
    GradientMap4 = 13,
    GradientMap5 = 14,
    GradientMap6 = 15,
    GradientMap7 = 16,
    GradientMap8 = 17,
    GradientMap9 = 18,
    GradientMap10 = 19,
    Anomaly = 20,       // noise displacement, stronger near the camera
    BinaryGlyphs = 21,  // 0 and 1 glyphs over what is near
    Snow = 22,          // flakes hidden behind nearer things
    GreenScreen = 23,   // green where nothing was drawn nearer than the background
    Mist = 24,          // exponential fog by depth
    FallingCode = 25,   // streams of glyphs falling behind what is near
    Crosshatch = 26,    // diagonal lines by luminance thresholds
    OldFilmCuts = 27,   // scratches, dust and frame jumps
    Blizzard = 28,      // wind-driven snow streaks
    Rain = 29,          // rain streaks
};

inline constexpr int kImageEffectKindCount = 30;

// The effect of one kind; `Kind()` tells which.
class KindedImageEffect : public ImageEffect {
  public:
    virtual ImageEffectKind Kind() const = 0;
};

template <ImageEffectKind K>
class PackEffect final : public KindedImageEffect {
  public:
    static constexpr ImageEffectKind kKind = K;
    ImageEffectKind Kind() const override { return K; }

  protected:
    void Apply(ImageBuffers& image, float time) override;
};

// The registered type name of a kind ("engine.effects.Rain").
std::string_view ImageEffectTypeName(ImageEffectKind kind);

// The lookup table of a gradient-map kind: entry 0 is its first colour stop, entry 255 its last.
// Other kinds give a black table.
std::array<std::array<std::uint8_t, 4>, 256> GradientMapTable(ImageEffectKind kind);

// Runs the filter of `kind` on `image` (whatever the enabled flag of any component).
void RunImageEffectFilter(ImageEffectKind kind, ImageBuffers& image, float time, std::uint32_t seed,
                          std::vector<std::uint8_t>& scratch);

template <ImageEffectKind K>
void PackEffect<K>::Apply(ImageBuffers& image, float time) {
    RunImageEffectFilter(K, image, time, seed, scratch_);
}

// Adds an effect of `kind` to `object` (Awake and OnEnable run at once) and returns it; null for a
// value outside the kinds (logged).
KindedImageEffect* AddImageEffect(SceneObject& object, ImageEffectKind kind);
// The object's first live effect of `kind`, or null.
KindedImageEffect* GetImageEffect(const SceneObject& object, ImageEffectKind kind);
// Enables or disables every effect of `kind` on the object; false when it has none.
bool SetImageEffectEnabled(SceneObject& object, ImageEffectKind kind, bool enabled);
// Destroys every effect of `kind` on the object (at the end of the frame, as Destroy does); false
// when it has none.
bool RemoveImageEffect(SceneObject& object, ImageEffectKind kind);

void RegisterImageEffectTypes(TypeRegistry& registry);

}  // namespace engine
