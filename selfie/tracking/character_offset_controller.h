#pragma once
// `CharacterOffsetController`: places a head for the phone or the tablet layout, as the
// "deviceLayout" preference names it ("standard" when absent). The names are compared exactly; any
// other value changes nothing.

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"

namespace Zorbel::SelfieMode {

class CharacterOffsetController : public engine::Component {
  public:
    engine::Vector3 m_standardOffset{0.0f};
    float m_standardScale = 270.0f;
    engine::Vector3 m_tabletOffset{0.0f};
    float m_tabletScale = 270.0f;
    engine::TransformRef m_offsetTransform;

    // The offset goes to `m_offsetTransform`'s local position, the scale to this object's own.
    void UpdateOffsets();

    static void Reflect(engine::TypeBuilder<CharacterOffsetController>& t) {
        t.Field("m_standardOffset", &CharacterOffsetController::m_standardOffset)
            .Field("m_standardScale", &CharacterOffsetController::m_standardScale)
            .Field("m_tabletOffset", &CharacterOffsetController::m_tabletOffset)
            .Field("m_tabletScale", &CharacterOffsetController::m_tabletScale)
            .Field("m_offsetTransform", &CharacterOffsetController::m_offsetTransform)
            .Method("UpdateOffsets", &CharacterOffsetController::UpdateOffsets);
    }

  protected:
    void OnEnable() override { UpdateOffsets(); }
};

}  // namespace Zorbel::SelfieMode
