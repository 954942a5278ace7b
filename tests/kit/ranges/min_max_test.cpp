/*
 * Exercises numbers kept between two bounds: ranges that raise events, plain ranges, and counters
 * that hold one number per enum value. The event tests attach logging listeners to a new range,
 * write to it and compare the whole log, so a missing, extra or reordered event fails. The plain
 * range tests make a chain of writes on one object, so each expectation depends on the writes
 * before it and the statements cannot be reordered freely.
 */
#include "kit/ranges/min_max.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "kit/utility/counters.h"

// Declared as 2, 0, 1, so declaration order and value order differ. CountersTest depends on that
// difference when it expects Hearts, Clubs, Spades.
enum class Suit { Spades = 2, Hearts = 0, Clubs = 1 };
template <>
struct engine::EnumNames<Suit> {
    // Listed in declaration order; a counter that merely copied this table would yield Spades
    // first.
    static constexpr engine::EnumName<Suit> entries[] = {
        {Suit::Spades, "Spades"}, {Suit::Hearts, "Hearts"}, {Suit::Clubs, "Clubs"}};
};

namespace {

using Log = std::vector<std::string>;

// Records every event of an event range by name.
template <class Range>
void Record(Range& r, Log& log) {
    // Each listener holds a reference to the log, so the log must be alive at every later write to
    // the range.
    r.OnValueChanged.AddListener([&log] { log.push_back("Changed"); });
    r.OnValueIncrease.AddListener([&log] { log.push_back("Increase"); });
    r.OnValueDecrease.AddListener([&log] { log.push_back("Decrease"); });
    r.OnValueMax.AddListener([&log] { log.push_back("Max"); });
    r.OnValueMin.AddListener([&log] { log.push_back("Min"); });
    r.OnValueAboveHalf.AddListener([&log] { log.push_back("AboveHalf"); });
    r.OnValueBelowHalf.AddListener([&log] { log.push_back("BelowHalf"); });
    // These two events carry a float and are attached for the float range only. For other ranges
    // if constexpr discards the branch, so they need no such members.
    if constexpr (std::is_same_v<Range, MinMaxEventFloat>) {
        r.OnValueChangeBy.AddListener([&log](float d) { log.push_back("By " + std::to_string(d)); });
        r.OnValueChangeTo.AddListener([&log](float v) { log.push_back("To " + std::to_string(v)); });
    }
}

// Formats expected numbers exactly as the listeners do. Six decimals absorb float noise: 0.6f -
// 0.5f gives 0.100000.
std::string F(float v) {
    return std::to_string(v);
}

TEST(MinMaxEventFloatTest, EventTable) {
    struct Case {
        const char* name;
        float min, max, start, write;
        Log expected;
    };
    // "By" is the written value minus the old one, before clamping, while "To" is the stored
    // result: writing -3 at 0.2 gives By -3.2 and To 0. The half events come first and need a real
    // crossing, so a start at exactly 0.5 raises none. With equal bounds the value sits on both,
    // hence Max and then Min.
    const std::vector<Case> cases = {
        {"0.4 to 0.6 crosses the half",
         0,
         1,
         0.4f,
         0.6f,
         {"AboveHalf", "Changed", "Increase", "By " + F(0.6f - 0.4f), "To " + F(0.6f)}},
        {"0.5 to 0.6 does not",
         0,
         1,
         0.5f,
         0.6f,
         {"Changed", "Increase", "By " + F(0.6f - 0.5f), "To " + F(0.6f)}},
        {"0.6 to 0.4 crosses down",
         0,
         1,
         0.6f,
         0.4f,
         {"BelowHalf", "Changed", "Decrease", "By " + F(0.4f - 0.6f), "To " + F(0.4f)}},
        {"beyond the maximum while on it",
         0,
         1,
         1.0f,
         1.5f,
         {"Changed", "Decrease", "Max", "By " + F(0.5f), "To " + F(1.0f)}},
        {"down to the minimum",
         0,
         1,
         0.2f,
         -3.0f,
         {"Changed", "Decrease", "Min", "By " + F(-3.2f), "To " + F(0.0f)}},
        {"equal bounds raise Max then Min",
         2,
         2,
         2.0f,
         5.0f,
         {"Changed", "Decrease", "Max", "Min", "By " + F(3.0f), "To " + F(2.0f)}},
        {"the current value", 0, 1, 0.3f, 0.3f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listeners go on after construction and each case has its own range and log, so the log
        // holds just the events of the single write below.
        MinMaxEventFloat r(c.min, c.max, c.start);
        Log log;
        Record(r, log);
        r.SetValue(c.write);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(MinMaxEventIntTest, EventTable) {
    struct Case {
        const char* name;
        int start, write;
        Log expected;
    };
    // Half of 0 to 100 is 50, so 40 to 60 crosses it and 50 to 60 does not. Writing 150 at 100
    // still raises events although the stored value stays 100, because the written number differs
    // from the current one.
    const std::vector<Case> cases = {
        {"at 100, writing 150", 100, 150, {"Changed", "Decrease", "Max"}},
        {"at 100, writing 100", 100, 100, {}},
        {"40 to 60", 40, 60, {"AboveHalf", "Changed", "Increase"}},
        {"50 to 60", 50, 60, {"Changed", "Increase"}},
        {"60 to 0", 60, 0, {"BelowHalf", "Changed", "Decrease", "Min"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MinMaxEventInt r(0, 100, c.start);
        Log log;
        Record(r, log);
        r.SetValue(c.write);
        EXPECT_EQ(log, c.expected);
        // Only writes that raise events are checked here; 40 to 60 must leave 40 as the previous
        // value.
        if (!c.expected.empty()) {
            EXPECT_EQ(r.previousValue(), c.start);
        }
    }
}

TEST(MinMaxEventTest, ConstructorsRaiseNothingAndSetToMinRaisesOnlyForFloats) {
    MinMaxEventFloat f(0.0f, 1.0f, 0.5f);
    MinMaxEventInt i(0, 10, 5);
    Log floatLog;
    Log intLog;
    Record(f, floatLog);
    Record(i, intLog);
    // Going from 0.5 to 0 logs no BelowHalf, since 0.5 is not above the half. The int range
    // reaches its minimum too, but silently.
    f.SetToMin();
    i.SetToMin();
    EXPECT_EQ(floatLog, (Log{"Changed", "Decrease", "Min", "By " + F(-0.5f), "To " + F(0.0f)}));
    EXPECT_TRUE(intLog.empty());
    EXPECT_EQ(i.value(), 0);
    EXPECT_EQ(MinMaxEventFloat(0.0f, 1.0f, 7.0f).value(), 1.0f);
    EXPECT_EQ(MinMaxEventInt(0, 10, -999).value(), 0) << "-999 is clamped like any value here";
}

TEST(ThresholdTest, FiresWhenAChangeReachesItsValueInItsDirection) {
    struct Case {
        MinMaxEventFloat::Threshold::Type type;
        float from, to;
        bool fires;
    };
    using T = MinMaxEventFloat::Threshold::Type;
    // Above needs a start under 0.5 and an end at or over it; Below is the mirror image. A start
    // on the threshold itself does not fire, as in 0.5 to 0.6 and 0.5 to 0.4.
    const std::vector<Case> cases = {
        {T::Above, 0.4f, 0.5f, true},  {T::Above, 0.4f, 0.6f, true}, {T::Above, 0.5f, 0.6f, false},
        {T::Above, 0.6f, 0.4f, false}, {T::Below, 0.6f, 0.5f, true}, {T::Below, 0.5f, 0.4f, false},
        {T::Below, 0.4f, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        MinMaxEventFloat r(0.0f, 1.0f, c.from);
        Log log;
        auto t = r.AddThreshold(c.type, 0.5f, [&log] { log.push_back("result"); });
        // This listener is attached after the callback was handed to AddThreshold, yet it runs
        // before it.
        t->OnActivate.AddListener([&log] { log.push_back("activate"); });
        r.SetValue(c.to);
        EXPECT_EQ(log, c.fires ? (Log{"activate", "result"}) : Log{});
    }
}

TEST(ThresholdTest, TenSlotsAreKeptAndClearEmptiesThem) {
    MinMaxEventFloat r;
    int fired = 0;
    // One more than the ten that are kept. The eleventh is dropped from the range, so a non-null
    // return does not prove that it will fire.
    for (int i = 0; i < 11; ++i) {
        auto t = r.AddThreshold(MinMaxEventFloat::Threshold::Type::Above, 0.5f, [&fired] { ++fired; });
        EXPECT_NE(t, nullptr) << "returned also when not stored";
    }
    r.SetValue(1.0f);
    EXPECT_EQ(fired, 10);
    r.ClearThresholds();
    // The value must drop below 0.5 again first; without a new upward crossing the next write
    // could not fire a threshold even if one were left.
    r.SetValue(0.0f);
    r.SetValue(1.0f);
    EXPECT_EQ(fired, 10);
}

TEST(MinMaxIntTest, ConstructionAndWrites) {
    EXPECT_EQ(MinMaxInt(0, 10, -999).value(), 0);
    EXPECT_EQ(MinMaxInt(5, 10, -999).value(), 5);
    EXPECT_EQ(MinMaxInt(0, 10, 20).value(), 10);

    MinMaxInt r(0, 10, 0);
    // 55 percent of 10 is 5.5, and the fraction is cut off.
    r.SetToPercent(0.55f);
    EXPECT_EQ(r.value(), 5);

    r.SetValue(7);
    // The repeat is what moves previousValue to 7; after the first write it was still 5.
    r.SetValue(7);
    EXPECT_EQ(r.previousValue(), 7) << "taken on every write";
    r.SetMax(3);
    EXPECT_EQ(r.value(), 7) << "a bound write does not re-clamp";
    r.SetToMin();
    EXPECT_EQ(r.previousValue(), 7) << "SetToMin stores directly";

    MinMaxInt fromFloat;
    // Bounds and value are each truncated: 1.9 to 1, 9.9 to 9 and 5.7 to 5.
    fromFloat.MatchValues(MinMaxFloat(1.9f, 9.9f, 5.7f));
    EXPECT_EQ(fromFloat.min(), 1);
    EXPECT_EQ(fromFloat.max(), 9);
    EXPECT_EQ(fromFloat.value(), 5);
    // The minimum plays no part: 5 / 10 is 0.5, whereas measuring from the minimum would give 0.
    EXPECT_FLOAT_EQ(MinMaxInt(5, 10, 5).percentage(), 0.5f) << "value / max";
}

TEST(MinMaxFloatTest, ConstructionAndWrites) {
    MinMaxFloat r;
    EXPECT_EQ(r.min(), 0.0f);
    EXPECT_EQ(r.max(), 1.0f);
    EXPECT_EQ(r.value(), 0.0f);

    MinMaxFloat range(2.0f, 4.0f, 9.0f);
    EXPECT_EQ(range.value(), 4.0f);
    // Interpolates between the bounds and returns the new value: 2 + 0.25 * (4 - 2) = 2.5.
    // GetPercent below only computes, so the value is still 2.5 afterwards.
    EXPECT_EQ(range.SetToPercent(0.25f), 2.5f);
    EXPECT_EQ(range.GetPercent(1.0f), 4.0f);
    range.SetMin(3.0f);
    EXPECT_EQ(range.value(), 2.5f) << "a bound write does not re-clamp";
    // 3.5 already lies within 3 to 4, so neither bound moves; 8 lies outside and pushes the
    // maximum up.
    range.ExtendToValue(3.5f);
    EXPECT_EQ(range.min(), 3.0f);
    EXPECT_EQ(range.max(), 4.0f);
    range.ExtendToValue(8.0f);
    EXPECT_EQ(range.max(), 8.0f);

    MinMaxFloat sum(0.0f, 1.0f, 0.5f);
    // Maxima and values are summed separately, 1 + 2 and 0.5 + 1, and Remove subtracts the same
    // amounts.
    sum.Add(MinMaxFloat(0.0f, 2.0f, 1.0f));
    EXPECT_EQ(sum.max(), 3.0f);
    EXPECT_EQ(sum.value(), 1.5f);
    sum.Remove(MinMaxFloat(0.0f, 2.0f, 1.0f));
    EXPECT_EQ(sum.max(), 1.0f);
    EXPECT_EQ(sum.value(), 0.5f);

    // The range is 3 to 8 by now, and both ends are allowed results.
    for (int i = 0; i < 50; ++i) {
        const float v = range.randomValue();
        EXPECT_GE(v, range.min());
        EXPECT_LE(v, range.max());
    }
}

TEST(CountersTest, HoldOneEntryPerDefinedValueInValueOrder) {
    Utility::Counter<Suit> counter;
    std::vector<Suit> keys;
    for (const auto& [k, v] : counter) {
        keys.push_back(k);
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(keys, (std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Spades}));

    // The constructor arguments go to every entry, and the start value is clamped per entry, so
    // -999 becomes 0.
    Utility::MinMaxIntCounter<Suit> ints(0, 10, -999);
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints.at(Suit::Clubs).value(), 0);
    Utility::MinMaxFloatCounter<Suit> floats(0.0f, 2.0f, 1.5f);
    EXPECT_EQ(floats.at(Suit::Spades).value(), 1.5f);
}

}  // namespace
