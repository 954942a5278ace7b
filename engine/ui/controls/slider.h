#pragma once
// `Slider`: a value between `minValue` and `maxValue` (whole numbers only, when asked). Every change
// keeps the value in range; `onValueChanged` is raised with the new value only when it changes,
// including when a new bound moves it. The pointer does not drag it (there is no drag routing);
// code and designer events set it.

#include "engine/scene/scene_event.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class Slider : public Selectable {
  public:
    SceneEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value's place between the bounds, 0..1 (0 when the bounds are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnAfterDeserialize();

    static void Reflect(TypeBuilder<Slider>& t) {
        t.Field("minValue", &Slider::minValue_)
            .Field("maxValue", &Slider::maxValue_)
            .Field("wholeNumbers", &Slider::wholeNumbers_)
            .Field("value", &Slider::value_)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Method("SetValue", &Slider::SetValue);
    }

  private:
    float Clamped(float value) const;
    void Set(float value, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
