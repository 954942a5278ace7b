/*
 * Keeps a float or an int between two bounds, with variants that raise events. MatchValues, Add
 * and Remove change the bounds first and then go through the virtual SetValue, so the clamp sees
 * the new bounds and the event variants raise their events from these inherited operations too.
 * ExtendToValue and the event constructors store directly and raise nothing. A float event write
 * ends by testing its thresholds against the value before and after the clamp.
 */
#include "kit/ranges/min_max.h"

#include <utility>

#include "engine/core/random.h"
#include "engine/math/mathf.h"

// ---- MinMaxFloat -----------------------------------------------------------------------------

MinMaxFloat::MinMaxFloat() {
    // The bounds still have their in-class defaults here. While a base constructor runs, no
    // derived override is reached, so building an event variant raises no events.
    MinMaxFloat::SetValue(0.0f);
}

MinMaxFloat::MinMaxFloat(float min, float max, float value) : _min(min), _max(max) {
    MinMaxFloat::SetValue(value);
}

void MinMaxFloat::SetValue(float v) {
    _value = engine::Clamp(v, _min, _max);
}

float MinMaxFloat::randomValue() const {
    return engine::Random::Range(_min, _max);
}

float MinMaxFloat::SetToPercent(float p) {
    // For bounds 10 and 20, p 0.25 writes 12.5. A p of 1.5 asks for 25, and the clamp makes the
    // returned value 20.
    SetValue(_min + (_max - _min) * p);
    return value();
}

void MinMaxFloat::MatchValues(const MinMaxFloat& other) {
    _min = other.min();
    _max = other.max();
    SetValue(other.value());
}

void MinMaxFloat::MatchValues(const MinMaxInt& other) {
    _min = static_cast<float>(other.min());
    _max = static_cast<float>(other.max());
    SetValue(static_cast<float>(other.value()));
}

void MinMaxFloat::Add(const MinMaxFloat& other) {
    // The maximum must grow before the value: 8 of 10 plus 5 of 5 gives 13 of 15, while the old
    // maximum would hold the value at 10.
    _max += other.max();
    SetValue(value() + other.value());
}

// Undoes Add only while no clamp steps in. With a minimum of 0, removing 5 of 5 from 3 of 15
// leaves 0 of 10, and adding it back gives 5 of 15.
void MinMaxFloat::Remove(const MinMaxFloat& other) {
    _max -= other.max();
    SetValue(value() - other.value());
}

void MinMaxFloat::ExtendToValue(float v) {
    if (v < _min)
        _min = v;
    else if (v > _max)
        _max = v;
}

// ---- MinMaxInt -------------------------------------------------------------------------------

MinMaxInt::MinMaxInt() {
    MinMaxInt::SetValue(0);
}

MinMaxInt::MinMaxInt(int min, int max, int value) : _min(min), _max(max) {
    // MinMaxInt(5, 20, -999) starts at 5. A range that contains -999 can't be started on that
    // number here.
    MinMaxInt::SetValue(value == kStartAtMinimum ? min : value);
}

void MinMaxInt::SetValue(int v) {
    _previousValue = _value;
    _value = engine::Clamp(v, _min, _max);
}

void MinMaxInt::SetToPercent(float p) {
    // SetValue still clamps the product: with bounds 4 and 10, p 0.25 gives 2.5, truncated to 2,
    // and is stored as 4.
    SetValue(static_cast<int>(static_cast<float>(_max) * p));
}

void MinMaxInt::MatchValues(const MinMaxFloat& other) {
    _min = static_cast<int>(other.min());
    _max = static_cast<int>(other.max());
    SetValue(static_cast<int>(other.value()));
}

void MinMaxInt::MatchValues(const MinMaxInt& other) {
    _min = other.min();
    _max = other.max();
    SetValue(other.value());
}

void MinMaxInt::Add(const MinMaxInt& other) {
    _max += other.max();
    SetValue(value() + other.value());
}

void MinMaxInt::Remove(const MinMaxInt& other) {
    _max -= other.max();
    SetValue(value() - other.value());
}

// Only a bound moves, without SetValue: 0 to 10 extended to 12 becomes 0 to 12, and previousValue
// is kept.
void MinMaxInt::ExtendToValue(int v) {
    if (v < _min)
        _min = v;
    else if (v > _max)
        _max = v;
}

// ---- MinMaxEventFloat ------------------------------------------------------------------------

MinMaxEventFloat::Threshold::Threshold(Type t, float v, std::function<void()> r)
    : value(v), type(t), result(std::move(r)) {}

bool MinMaxEventFloat::Threshold::CheckActivation(float oldValue, float newValue) {
    // The strict side keeps a mark from firing twice on one climb: for Above at 5, 3 to 5 fires
    // and 5 to 7 does not.
    const bool crossed = type == Type::Above ? (oldValue < value && value <= newValue)
                                             : (oldValue > value && value >= newValue);
    // Nothing disarms the threshold, so it fires again on each later crossing.
    if (crossed) Activate();
    return crossed;
}

void MinMaxEventFloat::Threshold::Activate() {
    OnActivate.Invoke();
    if (result) result();
}

MinMaxEventFloat::MinMaxEventFloat(float min, float max, float value) {
    _min = min;
    _max = max;
    _value = engine::Clamp(value, min, max);
}

void MinMaxEventFloat::SetValue(float v) {
    if (v == _value) return;
    const float old = _value;
    _value = engine::Clamp(v, _min, _max);
    // Handlers may write the value again, so the rest of this call works from its own old and new
    // values.
    const float now = _value;
    // With a maximum of 10, a write from 4 to 6 moves the ratio from 0.4 to 0.6 and raises this.
    // Landing on exactly 5 raises neither half event.
    if (old / _max < 0.5f && now / _max > 0.5f) OnValueAboveHalf.Invoke();
    if (old / _max > 0.5f && now / _max < 0.5f) OnValueBelowHalf.Invoke();
    OnValueChanged.Invoke();
    if (now > old)
        OnValueIncrease.Invoke();
    else
        OnValueDecrease.Invoke();
    if (now == _max) OnValueMax.Invoke();
    if (now == _min) OnValueMin.Invoke();
    // At 8 with a maximum of 10, a request for 15 passes 7 here and 10 to OnValueChangeTo.
    OnValueChangeBy.Invoke(v - old);
    OnValueChangeTo.Invoke(now);
    // A handler may clear or add thresholds: hold each one for the length of its check.
    for (int i = 0; i < kThresholdSlots; ++i) {
        std::shared_ptr<Threshold> t = thresholds_[static_cast<std::size_t>(i)];
        if (t) t->CheckActivation(old, now);
    }
}

std::shared_ptr<MinMaxEventFloat::Threshold> MinMaxEventFloat::AddThreshold(Threshold::Type type, float value,
                                                                            std::function<void()> result) {
    auto made = std::make_shared<Threshold>(type, value, std::move(result));
    for (auto& slot : thresholds_) {
        if (!slot) {
            slot = made;
            break;
        }
    }
    return made;
}

void MinMaxEventFloat::ClearThresholds() {
    // A threshold the caller still holds stays alive but is no longer checked by SetValue.
    thresholds_ = {};
}

// ---- MinMaxEventInt --------------------------------------------------------------------------

MinMaxEventInt::MinMaxEventInt(int min, int max, int value) {
    _min = min;
    _max = max;
    _value = engine::Clamp(value, min, max);
}

void MinMaxEventInt::SetValue(int v) {
    if (v == _value) return;
    const int old = _value;
    // Stored before any event, so handlers can read previousValue. The early return above leaves
    // it untouched when the request equals the current value.
    _previousValue = old;
    _value = engine::Clamp(v, _min, _max);
    const int now = _value;
    // The ratios need float division; as ints, 4 / 10 would be 0.
    const float maxF = static_cast<float>(_max);
    const float oldHalf = static_cast<float>(old) / maxF;
    const float newHalf = static_cast<float>(now) / maxF;
    if (oldHalf < 0.5f && newHalf > 0.5f) OnValueAboveHalf.Invoke();
    if (oldHalf > 0.5f && newHalf < 0.5f) OnValueBelowHalf.Invoke();
    OnValueChanged.Invoke();
    if (now > old)
        OnValueIncrease.Invoke();
    else
        OnValueDecrease.Invoke();
    if (now == _max) OnValueMax.Invoke();
    if (now == _min) OnValueMin.Invoke();
}

std::function<void(int)> MinMaxEventInt::InvokeIfMinimum(int minimum, std::function<void(int)> handler) {
    // The closure owns the handler, so it can outlive this call. With a minimum of 3, a 2 is
    // dropped and a 3 is passed on; an empty handler is skipped.
    return [minimum, handler = std::move(handler)](int v) {
        if (v >= minimum && handler) handler(v);
    };
}
