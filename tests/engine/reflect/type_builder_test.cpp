/*
 * Checks how a type's static Reflect function becomes a TypeInfo and how JSON is written and read
 * through it. Derived lists its fields and counts its hook calls, while Plain has no hooks and
 * serves as the contrast. TypeInfoOf supplies the shared description, and WriteFields and
 * ReadFields apply it to an object passed by address. The last tests cover the path and error text
 * that a read context reports.
 */
#include "engine/reflect/type_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Base {
    int m_baseValue = 1;
};

struct Derived : Base {
    std::string m_name = "derived";
    bool m_flag = false;
    int beforeCalls = 0;
    int afterCalls = 0;

    void OnBeforeSerialize() { ++beforeCalls; }
    void OnAfterDeserialize() { ++afterCalls; }

    static void Reflect(engine::TypeBuilder<Derived>& t) {
        // &Derived::m_baseValue has the type int Base::*, so Field must accept a pointer to a
        // member of a base class. The order of these calls is the order of the fields, which puts
        // the inherited member second.
        t.Field("m_name", &Derived::m_name)
            .Field("m_baseValue", &Derived::m_baseValue)
            .Field("m_flag", &Derived::m_flag);
    }
};

struct Plain {
    int m_value = 0;
    static void Reflect(engine::TypeBuilder<Plain>& t) { t.Field("m_value", &Plain::m_value); }
};

TEST(TypeBuilder, KeepsFieldsInDeclarationOrderIncludingBaseMembers) {
    const engine::TypeInfo& info = engine::TypeInfoOf<Derived>();
    ASSERT_EQ(info.fields.size(), 3u);
    EXPECT_EQ(info.fields[0].name, "m_name");
    EXPECT_EQ(info.fields[1].name, "m_baseValue");
    EXPECT_EQ(info.fields[2].name, "m_flag");
    // The result points into info.fields itself, so its address can be compared with the element.
    EXPECT_EQ(info.FindField("m_flag"), &info.fields[2]);
    EXPECT_EQ(info.FindField("m_missing"), nullptr);
}

TEST(TypeBuilder, BuildsEachTypeOnce) {
    EXPECT_EQ(&engine::TypeInfoOf<Derived>(), &engine::TypeInfoOf<Derived>());
    EXPECT_NE(static_cast<const void*>(&engine::TypeInfoOf<Derived>()),
              static_cast<const void*>(&engine::TypeInfoOf<Plain>()));
}

TEST(TypeBuilder, ErasedFieldsReadAndWriteThroughTheObject) {
    Derived value;
    value.m_baseValue = 7;
    engine::JsonWriteContext writeContext;
    engine::OrderedJson out;
    ASSERT_TRUE(engine::WriteFields(engine::TypeInfoOf<Derived>(), &value, out, writeContext));
    EXPECT_EQ(out.dump(), R"({"m_name":"derived","m_baseValue":7,"m_flag":false})");
    EXPECT_EQ(value.beforeCalls, 1);

    Derived target;
    engine::JsonReadContext readContext;
    // The input lacks m_name and has a key that is not a field. The read still succeeds, ignores
    // m_unknown and leaves m_name at its default.
    ASSERT_TRUE(engine::ReadFields(engine::TypeInfoOf<Derived>(),
                                   engine::Json::parse(R"({"m_baseValue":9,"m_unknown":1})"), &target,
                                   readContext));
    EXPECT_EQ(target.m_baseValue, 9);
    EXPECT_EQ(target.m_name, "derived");
    EXPECT_EQ(target.afterCalls, 1);
}

TEST(TypeBuilder, HooksAreOnlyRecordedForTypesThatHaveThem) {
    EXPECT_NE(engine::TypeInfoOf<Derived>().onBeforeSerialize, nullptr);
    EXPECT_NE(engine::TypeInfoOf<Derived>().onAfterDeserialize, nullptr);
    EXPECT_EQ(engine::TypeInfoOf<Plain>().onBeforeSerialize, nullptr);
    EXPECT_EQ(engine::TypeInfoOf<Plain>().onAfterDeserialize, nullptr);
}

TEST(TypeBuilder, WritingWithoutHooksLeavesTheRecordAlone) {
    Derived value;
    engine::JsonWriteContext context;
    engine::OrderedJson out;
    ASSERT_TRUE(engine::WriteFields(engine::TypeInfoOf<Derived>(), &value, out, context, /*runHooks=*/false));
    EXPECT_EQ(value.beforeCalls, 0);
}

TEST(JsonPath, NamesMembersIndicesAndKeys) {
    engine::JsonPath path;
    EXPECT_EQ(path.ToString(), "");
    path.PushMember("m_levels");
    path.PushIndex(2);
    path.PushMember("m_rating");
    EXPECT_EQ(path.ToString(), "m_levels[2].m_rating");
    // Two pops remove m_rating and the index 2, leaving m_levels for the key to follow.
    path.Pop();
    path.Pop();
    path.PushKey("1 - B");
    EXPECT_EQ(path.ToString(), "m_levels[\"1 - B\"]");
}

TEST(JsonReadContext, KeepsTheFirstFailure) {
    engine::JsonReadContext context;
    {
        engine::JsonPathScope scope(context.path, "m_a");
        EXPECT_FALSE(context.Fail("first"));
    }
    // The scope has ended, so this failure would have no path. The stored error keeps both the
    // text and the path from the moment of the first failure.
    EXPECT_FALSE(context.Fail("second"));
    EXPECT_EQ(context.error, "m_a: first");
}

}  // namespace
