#pragma once
// The blend-shape bindings of one head: which blend shape each tracked expression drives and the
// weights at the two ends of its landmark window.

#include "engine/content/data_asset.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::SelfieMode {

struct CharacterBlendshapeData {
    int blendShapeIndex = 0;
    float filterAmount = 0.0f;  // stored, never read
    // The weight at the start of the binding's window (x) and at its end (y); y may pass 100.
    engine::Vector2 limits{0.0f, 100.0f};

    static void Reflect(engine::TypeBuilder<CharacterBlendshapeData>& t) {
        t.Field("blendShapeIndex", &CharacterBlendshapeData::blendShapeIndex)
            .Field("filterAmount", &CharacterBlendshapeData::filterAmount)
            .Field("limits", &CharacterBlendshapeData::limits);
    }
};

class CharacterBindData : public engine::DataAsset {
  public:
    CharacterBlendshapeData jaw;
    CharacterBlendshapeData eyeRight;
    CharacterBlendshapeData eyeLeft;
    CharacterBlendshapeData browLeftOuter;
    CharacterBlendshapeData browLeftInner;
    CharacterBlendshapeData browRightOuter;
    CharacterBlendshapeData browRightInner;
    CharacterBlendshapeData browLeftLowerer;
    CharacterBlendshapeData browRightLowerer;
    CharacterBlendshapeData lipStretcherLeft;
    CharacterBlendshapeData lipStretcherRight;
    CharacterBlendshapeData noseWrinkle;  // stored, never driven

    static void Reflect(engine::TypeBuilder<CharacterBindData>& t) {
        t.Field("jaw", &CharacterBindData::jaw)
            .Field("eyeRight", &CharacterBindData::eyeRight)
            .Field("eyeLeft", &CharacterBindData::eyeLeft)
            .Field("browLeftOuter", &CharacterBindData::browLeftOuter)
            .Field("browLeftInner", &CharacterBindData::browLeftInner)
            .Field("browRightOuter", &CharacterBindData::browRightOuter)
            .Field("browRightInner", &CharacterBindData::browRightInner)
            .Field("browLeftLowerer", &CharacterBindData::browLeftLowerer)
            .Field("browRightLowerer", &CharacterBindData::browRightLowerer)
            .Field("lipStretcherLeft", &CharacterBindData::lipStretcherLeft)
            .Field("lipStretcherRight", &CharacterBindData::lipStretcherRight)
            .Field("noseWrinkle", &CharacterBindData::noseWrinkle);
    }
};

}  // namespace Zorbel::SelfieMode
