#pragma once
// `Stat`: one named number of a character, held between its bounds, with change events carrying
// (new value, old value). Stats are shared by reference: every reader holds the same object.

#include <memory>

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Gameplay {

class Stat {
  public:
    using StatEvent = engine::Event<float, float>;

    Stat() = default;
    Stat(float value, float min, float max)
        : m_floatValue(value), m_floatMinValue(min), m_floatMaxValue(max) {}

    float Value() const { return m_floatValue; }
    // Clamps (the lower bound is tested first, so crossed bounds give the lower one), stores, and
    // raises OnValueChanged every time, also for an unchanged value.
    void SetValue(float value);
    float Min() const { return m_floatMinValue; }
    // Stores the bound and raises its event; the value is not re-clamped.
    void SetMin(float value);
    float Max() const { return m_floatMaxValue; }
    void SetMax(float value);

    StatEvent& OnValueChanged() { return m_onValueChanged; }
    StatEvent& OnMinValueChanged() { return m_onMinValueChanged; }
    StatEvent& OnMaxValueChanged() { return m_onMaxValueChanged; }

    static void Reflect(engine::TypeBuilder<Stat>& t) {
        t.Field("m_floatValue", &Stat::m_floatValue)
            .Field("m_floatMinValue", &Stat::m_floatMinValue)
            .Field("m_floatMaxValue", &Stat::m_floatMaxValue);
    }

  private:
    float m_floatValue = 0.0f;
    float m_floatMinValue = 0.0f;
    float m_floatMaxValue = 0.0f;
    StatEvent m_onValueChanged;
    StatEvent m_onMinValueChanged;
    StatEvent m_onMaxValueChanged;
};

using StatRef = std::shared_ptr<Stat>;

}  // namespace Zorbel::Gameplay
