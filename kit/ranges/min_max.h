#pragma once
// Clamped value ranges: a value held between a minimum and a maximum, clamped on every write of the
// value (writing a bound does not re-clamp). Scene data sets "_min", "_value" and "_max" (and
// "_previousValue") directly, unclamped.
//
// The event variants raise, on a value write that changes the requested value, in this order:
// above half, below half, changed, increase or decrease, max, min, then (floats only) change-by
// with the requested delta, change-to with the new value, and the thresholds. The half tests use
// value / max alone, not the span from the minimum.

#include <array>
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"

class MinMaxInt;

class MinMaxFloat {
  public:
    static void Reflect(engine::TypeBuilder<MinMaxFloat>& t) {
        t.Field("_min", &MinMaxFloat::_min)
            .Field("_value", &MinMaxFloat::_value)
            .Field("_max", &MinMaxFloat::_max);
    }

    MinMaxFloat();
    MinMaxFloat(float min, float max, float value);
    virtual ~MinMaxFloat() = default;

    float min() const { return _min; }
    void SetMin(float v) { _min = v; }
    float max() const { return _max; }
    void SetMax(float v) { _max = v; }

    virtual float value() const { return _value; }
    virtual void SetValue(float v);
    // value / max (the minimum is not used).
    float percentage() const { return value() / _max; }
    // Uniform between min and max, both included (the global generator).
    float randomValue() const;

    virtual void SetToMin() { SetValue(_min); }
    virtual void SetToMax() { SetValue(_max); }
    // Writes min + (max - min) * p and returns the resulting value.
    virtual float SetToPercent(float p);
    virtual float GetPercent(float p) const { return _min + (_max - _min) * p; }
    virtual void MatchValues(const MinMaxFloat& other);
    virtual void MatchValues(const MinMaxInt& other);
    // Maximum += other's maximum, then value += other's value.
    virtual void Add(const MinMaxFloat& other);
    // The mirror of Add: maximum -= other's maximum, then value -= other's value.
    virtual void Remove(const MinMaxFloat& other);
    // Moves the bound that v lies beyond out to v; the value is not changed.
    virtual void ExtendToValue(float v);

  protected:
    float _min = 0.0f;
    float _value = 0.0f;
    float _max = 1.0f;
};

class MinMaxInt {
  public:
    static void Reflect(engine::TypeBuilder<MinMaxInt>& t) {
        t.Field("_min", &MinMaxInt::_min)
            .Field("_max", &MinMaxInt::_max)
            .Field("_value", &MinMaxInt::_value)
            .Field("_previousValue", &MinMaxInt::_previousValue);
    }

    // The requested value that makes a range start at its minimum.
    static constexpr int kStartAtMinimum = -999;

    MinMaxInt();
    MinMaxInt(int min, int max, int value);
    virtual ~MinMaxInt() = default;

    int min() const { return _min; }
    void SetMin(int v) { _min = v; }
    int max() const { return _max; }
    void SetMax(int v) { _max = v; }

    virtual int value() const { return _value; }
    // previousValue takes the current value (also when it does not change), then the value is clamped.
    virtual void SetValue(int v);
    virtual int previousValue() const { return _previousValue; }
    float percentage() const { return static_cast<float>(value()) / static_cast<float>(_max); }

    // Store the bound directly: no clamping, previousValue kept, no events.
    virtual void SetToMin() { _value = _min; }
    virtual void SetToMax() { _value = _max; }
    // Writes max * p truncated toward zero (the minimum is not used).
    virtual void SetToPercent(float p);
    // Bounds and value truncated toward zero.
    virtual void MatchValues(const MinMaxFloat& other);
    virtual void MatchValues(const MinMaxInt& other);
    virtual void Add(const MinMaxInt& other);
    // The mirror of Add.
    virtual void Remove(const MinMaxInt& other);
    virtual void ExtendToValue(int v);

  protected:
    int _min = 0;
    int _max = 100;
    int _value = 0;
    int _previousValue = 0;
};

class MinMaxEventFloat : public MinMaxFloat {
  public:
    static void Reflect(engine::TypeBuilder<MinMaxEventFloat>& t) {
        t.Field("_min", &MinMaxEventFloat::_min)
            .Field("_value", &MinMaxEventFloat::_value)
            .Field("_max", &MinMaxEventFloat::_max);
    }

    // A directional mark on the range: `Above` fires when a change goes from below `value` to
    // `value` or beyond (old < value <= new); `Below` the other way (old > value >= new).
    class Threshold {
      public:
        enum class Type { Above = 0, Below = 1 };

        Threshold(Type type, float value, std::function<void()> result);

        float value = 0.0f;
        Type type = Type::Above;
        std::function<void()> result;
        engine::Event<> OnActivate;

        // Activates when the change from oldValue to newValue crosses this threshold; returns whether it did.
        bool CheckActivation(float oldValue, float newValue);
        // Raises OnActivate, then runs result.
        void Activate();
    };

    static constexpr int kThresholdSlots = 10;

    MinMaxEventFloat() = default;
    // The value is clamped into the bounds and stored without events.
    MinMaxEventFloat(float min, float max, float value);

    float value() const override { return _value; }
    void SetValue(float v) override;

    // Stores a new threshold in the first empty slot (not stored when all are taken) and returns it.
    std::shared_ptr<Threshold> AddThreshold(Threshold::Type type, float value, std::function<void()> result);
    void ClearThresholds();
    const std::array<std::shared_ptr<Threshold>, kThresholdSlots>& thresholds() const { return thresholds_; }

    engine::Event<float> OnValueChangeBy;
    engine::Event<float> OnValueChangeTo;
    engine::Event<> OnValueChanged;
    engine::Event<> OnValueIncrease;
    engine::Event<> OnValueDecrease;
    engine::Event<> OnValueMax;
    engine::Event<> OnValueMin;
    engine::Event<> OnValueAboveHalf;
    engine::Event<> OnValueBelowHalf;

  private:
    std::array<std::shared_ptr<Threshold>, kThresholdSlots> thresholds_{};
};

class MinMaxEventInt : public MinMaxInt {
  public:
    static void Reflect(engine::TypeBuilder<MinMaxEventInt>& t) {
        t.Field("_min", &MinMaxEventInt::_min)
            .Field("_max", &MinMaxEventInt::_max)
            .Field("_value", &MinMaxEventInt::_value)
            .Field("_previousValue", &MinMaxEventInt::_previousValue);
    }

    MinMaxEventInt() = default;
    // The value is clamped and stored without events (-999 has no special meaning here).
    MinMaxEventInt(int min, int max, int value);

    int value() const override { return _value; }
    void SetValue(int v) override;

    // A handler that passes its argument on to `handler` only when it is at least `minimum`.
    static std::function<void(int)> InvokeIfMinimum(int minimum, std::function<void(int)> handler);

    engine::Event<> OnValueChanged;
    engine::Event<> OnValueIncrease;
    engine::Event<> OnValueDecrease;
    engine::Event<> OnValueMax;
    engine::Event<> OnValueMin;
    engine::Event<> OnValueAboveHalf;
    engine::Event<> OnValueBelowHalf;
};
