/*
 * Maps camera filters to image-effect kinds through a fixed table and applies the engine's effect
 * calls to the object passed in. It keeps no state of its own: the effects on the object are the
 * only record of what was added. The bulk operations walk the filter list from Globals and repeat
 * the single-filter step for each value.
 */
#include "selfie/filters/filter_factory.h"

#include <array>

#include "core/globals.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::SelfieMode {

namespace {

using Kind = engine::ImageEffectKind;

// Indexed by filter value. The pack numbers its kinds in its own order, which differs from the
// filters' from FILTER_TWENTY_FIVE on, so the mapping is written out rather than cast.
constexpr std::array<Kind, 29> kFilterKinds = {
    Kind::Ascii,        Kind::ArcadeTv,     Kind::OldMovieTv,   Kind::NightVision,  Kind::Blueprint,
    Kind::PaperDrawing, Kind::WavingFlag,   Kind::WaterDrops,   Kind::HexagonMask,  Kind::Funk,
    Kind::GradientMap1, Kind::GradientMap2, Kind::GradientMap3, Kind::GradientMap4, Kind::GradientMap5,
    Kind::GradientMap6, Kind::GradientMap7, Kind::GradientMap8, Kind::GradientMap9, Kind::GradientMap10,
    Kind::Anomaly,      Kind::BinaryGlyphs, Kind::Snow,         Kind::GreenScreen,  Kind::Crosshatch,
    Kind::Mist,         Kind::OldFilmCuts,  Kind::Blizzard,     Kind::FallingCode,
};

}  // namespace

engine::ImageEffectKind FilterFactory::EffectKindOf(SelfieModeFilters type) {
    const int value = static_cast<int>(type);
    // The table covers values 0 to 28: 24 gives Crosshatch and 28 gives FallingCode, while 29 or
    // -1 falls back to Rain. The negative test must come before the cast to size_t, which would
    // turn -1 into a huge index.
    if (value < 0 || value >= static_cast<int>(kFilterKinds.size())) return Kind::Rain;
    return kFilterKinds[static_cast<std::size_t>(value)];
}

// Doesn't look for an effect of the same kind first, so a caller that wants just one has to check
// with GetFilterOfType.
void FilterFactory::AddFilter(engine::SceneObject& object, SelfieModeFilters type) {
    engine::AddImageEffect(object, EffectKindOf(type));
}

engine::KindedImageEffect* FilterFactory::GetFilterOfType(const engine::SceneObject& object,
                                                          SelfieModeFilters type) {
    return engine::GetImageEffect(object, EffectKindOf(type));
}

void FilterFactory::RemoveFilterOfType(engine::SceneObject& object, SelfieModeFilters type) {
    if (engine::KindedImageEffect* effect = GetFilterOfType(object, type)) engine::Destroy(effect);
}

// Neither adds a missing effect nor turns the others off; to show a single filter, call
// DisableAllFilters first.
void FilterFactory::EnableFilterOfType(engine::SceneObject& object, SelfieModeFilters type) {
    if (engine::KindedImageEffect* effect = GetFilterOfType(object, type)) effect->SetEnabled(true);
}

void FilterFactory::DisableAllFilters(engine::SceneObject& object) {
    for (SelfieModeFilters type : Globals::SelfieModeFilters())
        if (engine::KindedImageEffect* effect = GetFilterOfType(object, type)) effect->SetEnabled(false);
}

void FilterFactory::AddAllFilters(engine::SceneObject& object) {
    for (SelfieModeFilters type : Globals::SelfieModeFilters()) AddFilter(object, type);
}

// Looks up only the kinds that filters map to, so image effects of other kinds on the object stay.
void FilterFactory::RemoveAllFilters(engine::SceneObject& object) {
    for (SelfieModeFilters type : Globals::SelfieModeFilters()) RemoveFilterOfType(object, type);
}

}  // namespace Zorbel::SelfieMode
