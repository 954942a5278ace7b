/*
 * Exercises a registry that maps names and C++ types to registered types, creates objects by name
 * and serializes them through their chain of bases. Small local types supply the situations: a
 * plain hierarchy with a redeclared field, an abstract component, a component with an unregistered
 * subclass, and a data asset. The fixture gives each test an empty registry and a world whose logs
 * reveal rejected registrations. Tests register what they need first, then look up, create, read
 * or write by name or by registered type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/testing/test_world.h"

namespace {

using engine::OrderedJson;
using engine::TypeRegistry;

struct Shape {
    // The virtual destructor lets a Square be deleted through std::unique_ptr<Shape>, and makes
    // Shape polymorphic so that dynamic_cast can identify the created object.
    virtual ~Shape() = default;
    int m_sides = 0;
    std::string m_label = "shape";
    static void Reflect(engine::TypeBuilder<Shape>& t) {
        t.Field("m_sides", &Shape::m_sides).Field("m_label", &Shape::m_label);
    }
};

// Declares "m_label" again for its own member: the derived declaration is the one used.
struct Square : Shape {
    float m_size = 1.0f;
    std::string m_squareLabel = "square";
    int afterReads = 0;
    void OnAfterDeserialize() { ++afterReads; }
    static void Reflect(engine::TypeBuilder<Square>& t) {
        t.Field("m_size", &Square::m_size).Field("m_label", &Square::m_squareLabel);
    }
};

// The pure virtual function makes this type impossible to instantiate. It can still be registered,
// and the refusal comes when Create is called.
struct Abstract : engine::Component {
    virtual void Must() = 0;
};

class Gadget : public engine::Component {};
class SubGadget : public Gadget {
    int extra_ = 0;  // makes the type larger than its base, as derived types with state are
};
class Widget : public engine::DataAsset {};

class TypeRegistryTest : public ::testing::Test {
  protected:
    engine::testing::TestWorld world;  // captures the logs
    TypeRegistry registry;
};

TEST_F(TypeRegistryTest, TypesAreFoundByNameAndByType) {
    // Square is registered before its base on purpose. BaseOf must still find Shape afterwards,
    // and the reference returned here must stay valid when another type is added.
    const engine::RegisteredType& square = registry.Register<Square, Shape>("Tests.Square");
    registry.Register<Shape>("Tests.Shape");
    EXPECT_EQ(registry.Find("Tests.Square"), &square);
    EXPECT_EQ(registry.Find<Square>(), &square);
    EXPECT_EQ(registry.BaseOf(square), registry.Find<Shape>());
    EXPECT_EQ(registry.Find("Tests.Nope"), nullptr);
    // Names come back sorted, not in registration order: Tests.Square was registered first but is
    // listed second.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Tests.Shape", "Tests.Square"}));
}

TEST_F(TypeRegistryTest, CreateChecksTheExpectedBase) {
    registry.Register<Gadget, engine::Component>("Tests.Gadget");
    registry.Register<Widget, engine::DataAsset>("Tests.Widget");
    registry.Register<Abstract, engine::Component>("Tests.Abstract");
    registry.Register<Square, Shape>("Tests.Square");
    registry.Register<Shape>("Tests.Shape");

    EXPECT_NE(dynamic_cast<Gadget*>(registry.Create<engine::Component>("Tests.Gadget").get()), nullptr);
    EXPECT_NE(registry.Create<engine::DataAsset>("Tests.Widget"), nullptr);
    // Plain types through their registered base chain.
    std::unique_ptr<Shape> shape = registry.Create<Shape>("Tests.Square");
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(dynamic_cast<Square*>(shape.get()), nullptr);

    struct Case {
        const char* name;
        const char* why;
    };
    // Each name fails for a different reason: Widget is registered under DataAsset rather than
    // Component, Abstract has a pure virtual function, and Missing was not registered. Create
    // returns null in each case and puts the reason in the optional string.
    const Case componentCases[] = {
        {"Tests.Widget", "expected kind"},
        {"Tests.Abstract", "cannot be constructed"},
        {"Tests.Missing", "no type is registered"},
    };
    for (const Case& c : componentCases) {
        std::string why;
        EXPECT_EQ(registry.Create<engine::Component>(c.name, &why), nullptr) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST_F(TypeRegistryTest, ConflictingRegistrationsKeepTheFirst) {
    const engine::RegisteredType& first = registry.Register<Gadget>("Tests.Gadget");
    EXPECT_EQ(&registry.Register<Gadget>("Tests.Gadget"), &first);  // the same again: no change
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);

    // A conflict can come from either side: here the name belongs to another type, and on the next
    // line the type already has another name. Both calls return the existing entry and log one
    // error each, and neither adds a lookup for the rejected name or type.
    EXPECT_EQ(&registry.Register<Widget>("Tests.Gadget"), &first);
    EXPECT_EQ(&registry.Register<Gadget>("Tests.OtherName"), &first);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(registry.Find("Tests.OtherName"), nullptr);
    EXPECT_EQ(registry.Find<Widget>(), nullptr);
}

TEST_F(TypeRegistryTest, FieldsOfTheBaseChainReadAndWriteOnce) {
    registry.Register<Shape>("Tests.Shape");
    const engine::RegisteredType& type = registry.Register<Square, Shape>("Tests.Square");
    Square square;
    engine::JsonReadContext read;
    const engine::Json in = engine::Json::parse(R"({"m_sides": 4, "m_size": 2.5, "m_label": "big"})");
    ASSERT_TRUE(registry.ReadFields(type, in, &square, read)) << read.error;
    EXPECT_EQ(square.m_sides, 4);
    EXPECT_FLOAT_EQ(square.m_size, 2.5f);
    EXPECT_EQ(square.m_squareLabel, "big");
    EXPECT_EQ(square.m_label, "shape");  // shadowed by the derived declaration
    // One read covers the fields of both Shape and Square, yet the hook runs once for the whole
    // object, not once per type in the chain.
    EXPECT_EQ(square.afterReads, 1);

    OrderedJson out;
    engine::JsonWriteContext write;
    ASSERT_TRUE(registry.WriteFields(type, &square, out, write)) << write.error;
    // The fields of the base come first, but m_label appears once, at the position of the derived
    // declaration. Its value is m_squareLabel, so the shadowed Shape::m_label is not written.
    EXPECT_EQ(out.dump(), R"({"m_sides":4,"m_size":2.5,"m_label":"big"})");

    const engine::Json bad = engine::Json::parse(R"({"m_sides": "four"})");
    EXPECT_FALSE(registry.ReadFields(type, bad, &square, read));
    // rfind with position 0 can match only at the start, so this requires the error to begin with
    // the path of the bad field.
    EXPECT_EQ(read.error.rfind("m_sides", 0), 0u) << read.error;
}

TEST_F(TypeRegistryTest, UnregisteredObjectsResolveToTheirMostDerivedRegisteredType) {
    registry.Register<engine::Component>("engine.Component");
    registry.Register<Gadget, engine::Component>("Tests.Gadget");
    engine::SceneObject& o = world.CreateObject("o");
    SubGadget& sub = o.AddComponent<SubGadget>();
    // SubGadget has no entry of its own. Component and Gadget both match it as bases, and the more
    // derived of the two must win.
    EXPECT_EQ(registry.FindFor(sub), registry.Find<Gadget>());
    Gadget& plain = o.AddComponent<Gadget>();
    EXPECT_EQ(registry.FindFor(plain), registry.Find<Gadget>());
    // A SceneObject is none of the registered types, so there is no entry to fall back on.
    EXPECT_EQ(registry.FindFor(o), nullptr);
}

}  // namespace
