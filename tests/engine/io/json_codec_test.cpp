/*
 * Pins the JSON that JsonCodec writes and accepts for scalars, enums, containers, math types,
 * records and smart pointers. The Write and Read helpers give each call a fresh context; tests
 * that need a particular context call the codec directly, and the math record goes through the
 * whole-text functions. A record takes part by listing its fields in a static Reflect. A refused
 * read returns false and leaves a message in the context that names the path to the bad value.
 */
#include "engine/reflect/json_codec.h"
#include "engine/io/json_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace {

// The one-byte underlying type is what puts 300 out of range when a Rating is read.
enum class Rating : std::uint8_t { ZERO = 0, ONE = 1, THREE = 3 };

// The defaults matter here: a member absent from the text shows up as ZERO or as an empty name.
struct Level {
    std::string m_name;
    Rating m_rating = Rating::ZERO;
    static void Reflect(engine::TypeBuilder<Level>& t) {
        t.Field("m_name", &Level::m_name).Field("m_rating", &Level::m_rating);
    }
};

// A record whose before-write hook leaves a mark, to tell when hooks ran.
struct Marked {
    std::string m_text = "";
    int m_count = 0;
    // Overwrites the text, so "written" in the output proves that the hook ran and an empty text
    // proves that it did not.
    void OnBeforeSerialize() { m_text = "written"; }
    static void Reflect(engine::TypeBuilder<Marked>& t) {
        t.Field("m_text", &Marked::m_text).Field("m_count", &Marked::m_count);
    }
};

// Takes the value itself, so tests can pass literals as well as a move-only unique_ptr. T is
// deduced from the argument: Write(0.1f) and Write(0.1) exercise different codecs.
template <class T>
std::string Write(T value) {
    engine::JsonWriteContext context;
    engine::OrderedJson out;
    EXPECT_TRUE(engine::JsonCodec<T>::Write(value, out, context)) << context.error;
    return out.dump();
}

// The text must be valid JSON, as false stands only for a refusal by the codec. The caller's value
// goes in as it is, so a test can fill it beforehand and see what a read keeps or replaces.
template <class T>
bool Read(const char* text, T& value, std::string* error = nullptr) {
    engine::JsonReadContext context;
    const bool ok = engine::JsonCodec<T>::Read(engine::Json::parse(text), value, context);
    if (error != nullptr) *error = context.error;
    return ok;
}

TEST(JsonCodec, WritesScalarsInTheirStoredForm) {
    EXPECT_EQ(Write(true), "true");
    EXPECT_EQ(Write(-42), "-42");
    // The largest 64-bit unsigned value: it fits neither a signed integer nor, exactly, a double,
    // so either detour would change its digits.
    EXPECT_EQ(Write(std::uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(Write(std::string("a\"b")), R"("a\"b")");
    EXPECT_EQ(Write(Rating::THREE), "3");
}

TEST(JsonCodec, WritesFloatsInTheirShortestForm) {
    // Widened to a double first, 0.1f would print as 0.10000000149011612, so the codec has to find
    // the shortest digits for the float itself.
    EXPECT_EQ(Write(0.1f), "0.1");
    EXPECT_EQ(Write(1.5f), "1.5");
    EXPECT_EQ(Write(3.4028235e38f), "3.4028235e+38");
    EXPECT_EQ(Write(0.1), "0.1");
    float back = 0.0f;
    ASSERT_TRUE(Read("0.1", back));
    EXPECT_EQ(back, 0.1f);
}

// JSON has no notation for infinity, so the write must fail rather than produce something a reader
// could not take back.
TEST(JsonCodec, RefusesToWriteNonFiniteNumbers) {
    engine::JsonWriteContext context;
    engine::OrderedJson out;
    float value = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(engine::JsonCodec<float>::Write(value, out, context));
    EXPECT_NE(context.error.find("infinity"), std::string::npos);
}

TEST(JsonCodec, IntegersAreRangeChecked) {
    struct Case {
        const char* text;
        bool ok;
        int expected;
    };
    // The first four cases sit on and just past the ends of int. A number written as 3.0 or 1e2
    // counts as an integer because its value is whole; 3.5 does not. The lowest int is spelled as
    // a subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"3.0", true, 3},
        {"1e2", true, 100},
        {"3.5", false, 0},
        {"\"3\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(Read(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.expected) << c.text;
        }
    }
    std::uint8_t small = 0;
    // 256 is one past the largest one-byte value, and -1 must not wrap round to 255.
    EXPECT_FALSE(Read("256", small));
    EXPECT_FALSE(Read("-1", small));
    Rating rating = Rating::ZERO;
    EXPECT_FALSE(Read("300", rating));
    ASSERT_TRUE(Read("1", rating));
    EXPECT_EQ(rating, Rating::ONE);
}

TEST(JsonCodec, WrongKindsFailWithWhatWasFound) {
    std::string error;
    bool flag = false;
    EXPECT_FALSE(Read("1", flag, &error));
    EXPECT_EQ(error, "expected a boolean, found an integer");
    std::string text;
    EXPECT_FALSE(Read("[]", text, &error));
    EXPECT_EQ(error, "expected a string, found an array");
    float number = 0;
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so the codec refuses
    // it after parsing has succeeded.
    EXPECT_FALSE(Read("1e39", number, &error));
}

TEST(JsonCodec, ContainersRoundTrip) {
    std::vector<bool> flags{true, false};
    // vector<bool> hands out proxy objects instead of references to bool, so it cannot be handled
    // quite like other vectors.
    EXPECT_EQ(Write(flags), "[true,false]");
    std::map<std::string, int> counts{{"b", 2}, {"a", 1}};
    EXPECT_EQ(Write(counts), R"({"a":1,"b":2})");
    std::optional<int> none;
    EXPECT_EQ(Write(none), "null");
    std::optional<int> some = 4;
    EXPECT_EQ(Write(some), "4");

    // Holds an element rated ONE before the read, so that reusing it for the first new element
    // would show.
    std::vector<Level> levels{{"x", Rating::ONE}};
    ASSERT_TRUE(Read(R"([{"m_name":"a"},{"m_name":"b","m_rating":3}])", levels));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].m_rating, Rating::ZERO);  // a fresh element, not the old one
    EXPECT_EQ(levels[1].m_rating, Rating::THREE);

    std::optional<int> cleared = 5;
    ASSERT_TRUE(Read("null", cleared));
    EXPECT_FALSE(cleared.has_value());

    std::map<std::string, Level> byKey;
    ASSERT_TRUE(Read(R"({"1 - B":{"m_rating":1}})", byKey));
    EXPECT_EQ(byKey.at("1 - B").m_rating, Rating::ONE);
}

TEST(JsonCodec, FailuresNameThePath) {
    std::vector<Level> levels;
    std::string error;
    EXPECT_FALSE(Read(R"([{"m_rating":1},{"m_rating":"x"}])", levels, &error));
    // List elements appear in the path as [index], map entries as a quoted key in brackets, and
    // members after a dot.
    EXPECT_EQ(error, "[1].m_rating: expected an integer, found a string");
    std::map<std::string, Level> byKey;
    EXPECT_FALSE(Read(R"({"k":{"m_name":1}})", byKey, &error));
    EXPECT_EQ(error, "[\"k\"].m_name: expected a string, found an integer");
}

TEST(JsonCodec, GlmValuesUseNamedComponents) {
    EXPECT_EQ(Write(engine::Vector2(1.0f, 2.0f)), R"({"x":1.0,"y":2.0})");
    EXPECT_EQ(Write(engine::Vector3(1.0f, 2.0f, 3.5f)), R"({"x":1.0,"y":2.0,"z":3.5})");
    EXPECT_EQ(Write(engine::Vector4(1.0f, 2.0f, 3.0f, 4.0f)), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
    // glm's constructor takes w first; the stored form is x, y, z, w.
    EXPECT_EQ(Write(engine::Quaternion(1.0f, 0.0f, 0.5f, 0.0f)), R"({"x":0.0,"y":0.5,"z":0.0,"w":1.0})");

    engine::Quaternion q(1.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Read(R"({"x":0.25,"w":0.5})", q));
    EXPECT_EQ(q.x, 0.25f);
    EXPECT_EQ(q.w, 0.5f);
    EXPECT_EQ(q.y, 0.0f);  // missing components keep their value
    engine::Vector3 v{};
    // Only the object form with named components is accepted, not a plain list of numbers.
    EXPECT_FALSE(Read(R"([1,2,3])", v));
}

TEST(JsonCodec, EmptyRecordPointerIsWrittenAsADefaultRecordWithoutHooks) {
    std::unique_ptr<Marked> empty;
    EXPECT_EQ(Write(std::move(empty)), R"({"m_text":"","m_count":0})");
    auto held = std::make_unique<Marked>();
    EXPECT_EQ(Write(std::move(held)), R"({"m_text":"written","m_count":0})");

    // Reading into an empty pointer creates the record.
    std::unique_ptr<Marked> target;
    ASSERT_TRUE(Read(R"({"m_count":2})", target));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_count, 2);
}

TEST(JsonCodec, ReadingASharedPointerLeavesTheOldPointeeAlone) {
    auto original = std::make_shared<Marked>();
    original->m_count = 1;
    // Both pointers share one record, so reading in place would change what the other owner sees.
    std::shared_ptr<Marked> slot = original;
    ASSERT_TRUE(Read(R"({"m_text":"new"})", slot));
    EXPECT_EQ(original->m_text, "");
    EXPECT_EQ(original->m_count, 1);
    EXPECT_EQ(slot->m_text, "new");
    EXPECT_EQ(slot->m_count, 0);  // a fresh record: constructor values for missing members

    // On failure the slot must still hold the old pointer, so a half-read record is never put into
    // it.
    std::shared_ptr<Marked> failed = original;
    EXPECT_FALSE(Read(R"({"m_count":"x"})", failed));
    EXPECT_EQ(failed, original);
}

}  // namespace

namespace {

// The defaults are non-zero in places, so a component kept from before can be told from one reset
// to zero.
struct Swatch {
    engine::Color tint = engine::Color::White();
    engine::Rect area{0.0f, 0.0f, 1.0f, 1.0f};
    static void Reflect(engine::TypeBuilder<Swatch>& t) {
        t.Field("tint", &Swatch::tint).Field("area", &Swatch::area);
    }
};

TEST(JsonCodecMath, ColoursAndRectsAreWrittenByMemberAndMissingMembersKeepTheirValues) {
    Swatch s;
    s.tint = engine::Color{1.0f, 0.5f, 0.25f, 1.0f};
    std::string text, error;
    ASSERT_TRUE(engine::TryToJson(s, text, error)) << error;
    EXPECT_EQ(
        text,
        R"({"tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},"area":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}})");
    Swatch read;
    // Gives one component of each member; tint.r has to stay at the 1.0 it had from white. The
    // whole number 2 is accepted for a float.
    ASSERT_TRUE(engine::TryFromJson(R"({"tint":{"g":0.0},"area":{"width":2}})", read, error)) << error;
    EXPECT_FLOAT_EQ(read.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(read.tint.g, 0.0f);
    EXPECT_FLOAT_EQ(read.area.width, 2.0f);
    EXPECT_FALSE(engine::TryFromJson(R"({"tint":{"r":"red"}})", read, error));
    EXPECT_NE(error.find("tint.r"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(JsonCodecIntegers, WholeFloatsJustPastTheRangeAreRefused) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 9223372036854775808 is 2^63, one past the largest signed value. That largest value itself
    // rounds up to 2^63 as a double, so a plain "not greater than" check in doubles would let the
    // first case through. The second case, -2^63, is the lowest valid value.
    const Case signedCases[] = {
        {"9223372036854775808.0", false}, {"-9223372036854775808.0", true}, {"4611686018427387904.0", true}};
    for (const Case& c : signedCases) {
        std::int64_t v = 0;
        engine::JsonReadContext context;
        EXPECT_EQ(engine::JsonCodec<std::int64_t>::Read(engine::Json::parse(c.text), v, context), c.ok)
            << c.text;
    }
    std::uint64_t u = 0;
    // One context serves the three reads that follow; the last succeeds although the two before it
    // were refused.
    engine::JsonReadContext context;
    // The number is 2^64 as a double, one past the largest unsigned value.
    EXPECT_FALSE(
        engine::JsonCodec<std::uint64_t>::Read(engine::Json::parse("1.8446744073709552e19"), u, context));
    int i = 0;
    EXPECT_FALSE(engine::JsonCodec<int>::Read(engine::Json::parse("2147483648.0"), i, context));
    EXPECT_TRUE(engine::JsonCodec<int>::Read(engine::Json::parse("2147483647.0"), i, context));
    EXPECT_EQ(i, 2147483647);
}

}  // namespace
