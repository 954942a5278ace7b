/*
 * Sends value changes through Set, which fits them to the bounds, stores them and can raise the
 * event. Changing a bound or the whole-number mode refits the current value the same way; loading
 * refits it without an event.
 */
#include "engine/ui/controls/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamped(float value) const {
    // Bounds given the wrong way round still make a range.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float v = std::clamp(value, low, high);
    if (wholeNumbers_) {
        // Rounding stays on whole numbers inside the range: bounds 0.5 and 3.4 allow 1 to 3.
        // Bounds 0.2 and 0.8 contain none, so the value keeps its fraction.
        const float lowest = std::ceil(low);
        const float highest = std::floor(high);
        if (lowest <= highest) v = std::clamp(std::round(v), lowest, highest);
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    // Reversed bounds work too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnAfterDeserialize() {
    value_ = Clamped(value_);
}

}  // namespace engine
