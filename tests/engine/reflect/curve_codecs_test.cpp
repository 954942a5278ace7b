/*
 * Reads and writes animation curves and gradients through their JSON codecs. The Read helper turns
 * text into a value and hands back the codec's error, while RoundTrip writes a value out and
 * parses it again for a second read. Tests judge results mostly by evaluating the curve or
 * gradient at sample times, and also check that a refused curve leaves the previous one intact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/reflect/json_codec.h"

namespace {

// A codec reports failure by returning false and describing the problem in the context. The error
// text is copied out on success too, so it replaces whatever the caller's string held before.
template <class T>
bool Read(const std::string& text, T& value, std::string* error = nullptr) {
    engine::JsonReadContext context;
    const bool ok = engine::JsonCodec<T>::Read(engine::Json::parse(text), value, context);
    if (error != nullptr) *error = context.error;
    return ok;
}

// Goes through real JSON text instead of returning the written tree, so a value that text cannot
// carry would be noticed. A failed write is recorded but does not stop the caller.
template <class T>
engine::Json RoundTrip(const T& value) {
    engine::JsonWriteContext context;
    engine::OrderedJson out;
    EXPECT_TRUE(engine::JsonCodec<T>::Write(value, out, context)) << context.error;
    return engine::Json::parse(out.dump());
}

TEST(AnimationCurveCodec, ReadsKeysSortedAndEvaluatesLikeTheSource) {
    engine::AnimationCurve curve;
    // The keys are given in the wrong order on purpose. The value falls from 1 to 0.2 over one
    // second, a slope of -0.8, which equals both tangents, so the curve must match the straight
    // line built below.
    ASSERT_TRUE(Read(R"({"keys": [{"time": 1, "value": 0.2, "inTangent": -0.8},
                                  {"time": 0, "value": 1, "outTangent": -0.8}],
                        "postWrapMode": 1})",
                     curve));
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.postWrapMode, engine::WrapMode::Loop);
    // The text has no preWrapMode, so this is the default.
    EXPECT_EQ(curve.preWrapMode, engine::WrapMode::Clamp);
    const engine::AnimationCurve linear = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), linear.Evaluate(t), 1e-5f) << t;
}

TEST(AnimationCurveCodec, WritesWhatItReadsBackIncludingSteps) {
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 3.0f);
    // An infinite tangent makes the segment a step. JSON has no number for infinity, so the codec
    // needs another form for it, and this checks that the form survives the round trip.
    curve.keys[0].outTangent = std::numeric_limits<float>::infinity();
    curve.preWrapMode = engine::WrapMode::PingPong;
    engine::AnimationCurve back;
    engine::JsonReadContext context;
    ASSERT_TRUE(engine::JsonCodec<engine::AnimationCurve>::Read(RoundTrip(curve), back, context))
        << context.error;
    ASSERT_EQ(back.length(), 2);
    EXPECT_TRUE(std::isinf(back.keys[0].outTangent));
    EXPECT_EQ(back.preWrapMode, engine::WrapMode::PingPong);
    // The sample at -1 lies before the first key and so depends on preWrapMode; the others fall
    // between the keys at 0 and 2.
    for (float t : {-1.0f, 0.5f, 1.0f, 1.9f}) EXPECT_FLOAT_EQ(back.Evaluate(t), curve.Evaluate(t)) << t;
}

TEST(AnimationCurveCodec, RefusesMalformedCurvesAndKeepsTheOldOne) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {R"({"keys": [{"time": 0, "value": 1}, {"time": 0, "value": 2}]})", "two keys at time"},
        {R"({"keys": [{"time": "soon"}]})", "keys[0].time"},
        {R"({"keys": [{"time": 0, "inTangent": "steep"}]})", "not a tangent"},
        {R"({"keys": {}})", "keys"},
        {R"({"preWrapMode": 9})", "not a known mode"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        // The old curve has two keys and the constant value 0.5. The first case also holds two
        // keys, so the length alone would not reveal an overwrite; the evaluated value does.
        engine::AnimationCurve curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
        std::string error;
        EXPECT_FALSE(Read(c.text, curve, &error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave " << error;
        EXPECT_EQ(curve.length(), 2) << c.text;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f) << c.text;
    }
}

TEST(GradientCodec, RoundTripsKeysAndMode) {
    engine::Gradient gradient({{engine::Color{1, 0, 0, 1}, 0.0f}, {engine::Color{0, 0, 1, 1}, 1.0f}},
                              {{1.0f, 0.0f}, {0.0f, 1.0f}}, engine::GradientMode::Fixed);
    engine::Gradient back;
    engine::JsonReadContext context;
    ASSERT_TRUE(engine::JsonCodec<engine::Gradient>::Read(RoundTrip(gradient), back, context))
        << context.error;
    EXPECT_EQ(back.mode, engine::GradientMode::Fixed);
    ASSERT_EQ(back.ColorKeys().size(), 2u);
    ASSERT_EQ(back.AlphaKeys().size(), 2u);
    // Between the keys, at 0.3 and 0.7, a fixed gradient and a blended one give different colours,
    // so a lost mode would show here as well. Green is not compared because it is 0 in both keys.
    for (float t : {0.0f, 0.3f, 0.7f, 1.0f}) {
        const engine::Color a = gradient.Evaluate(t), b = back.Evaluate(t);
        EXPECT_FLOAT_EQ(a.r, b.r) << t;
        EXPECT_FLOAT_EQ(a.b, b.b) << t;
        EXPECT_FLOAT_EQ(a.a, b.a) << t;
    }
}

TEST(GradientCodec, AppliesTheGradientRulesToWhatItReads) {
    engine::Gradient gradient;
    // The green key comes first in the text with time 1.5. Its time is limited to 1 and the keys
    // are sorted, so it ends up second and gives the colour at the end of the gradient.
    ASSERT_TRUE(Read(R"({"colorKeys": [{"color": {"r": 0, "g": 1, "b": 0, "a": 1}, "time": 1.5},
                                       {"color": {"r": 1, "g": 0, "b": 0, "a": 1}, "time": 0}]})",
                     gradient));
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_FLOAT_EQ(gradient.ColorKeys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(gradient.ColorKeys()[1].time, 1.0f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(1.0f).g, 1.0f);

    std::string error;
    EXPECT_FALSE(Read(R"({"alphaKeys": [{"alpha": "opaque"}]})", gradient, &error));
    EXPECT_NE(error.find("alphaKeys[0].alpha"), std::string::npos) << error;
    EXPECT_FALSE(Read(R"({"mode": 4})", gradient, &error));
    // Neither the first text nor a refused read has set a mode, so the default must still be
    // there.
    EXPECT_EQ(gradient.mode, engine::GradientMode::Blend);
}

}  // namespace
