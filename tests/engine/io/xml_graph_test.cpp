/*
 * Checks that engine::XmlGraph writes a tree of conditions as data-contract XML and reads an equal
 * tree back. Each condition struct lists its stored fields in a static XmlContract, the two
 * EnumNames specializations give the spellings of the enumerations, and Graph() registers the
 * kinds that may occur. The round-trip tests send an object through Write(), check the text, pass
 * it to Read() and inspect the result through As<T>(). Tests that need a failure, or an output
 * pointer that already holds something, call TryGraphWrite and TryGraphRead directly, since both
 * helpers expect success.
 */
#include "engine/io/xml_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace conditions {

// A small condition family of the stored shapes: counts, an enumeration by name, flags, floats,
// nested lists of conditions, and fields that are not members.

enum class AlienForm { JARN = 0, QUADFIST = 1, PYRANT = 2 };

// The values are bits that can be combined, and two enumerators are themselves sums: MELEE_ENEMIES
// is 1 + 32 = 33 and SHIELDER_ENEMIES is 4 + 128 = 132. The underlying type int makes it valid to
// cast in a combination that has no enumerator of its own, such as 35, which
// FlagValuesAreWrittenAsNames relies on.
enum class Entity : int {
    MELEE_CLOWN = 1,
    RANGED_CLOWN = 2,
    SHIELDER_CLOWN = 4,
    MELEE_BEE = 32,
    SHIELDER_BEE = 128,
    MELEE_ENEMIES = 33,
    SHIELDER_ENEMIES = 132,
};

// The root of the family and the type the graph is built on. Its contract name BaseTrigger, not
// the C++ name, becomes the element name of the document root and of list items. The virtual
// destructor lets a unique_ptr<Trigger> delete derived conditions and makes the type polymorphic,
// which the dynamic_casts in these tests need.
struct Trigger {
    virtual ~Trigger() = default;
    static void XmlContract(engine::XmlContract<Trigger>& c) { c.Name("BaseTrigger", "Zorbel.Triggers"); }
};

// Adds no members, so it is written as an empty element that carries just its type.
struct TrueTrigger : Trigger {
    static void XmlContract(engine::XmlContract<TrueTrigger>& c) {
        c.Name("TrueTrigger", "Zorbel.Triggers").Base<Trigger>();
    }
};

struct EnemiesDefeatedTrigger : Trigger {
    int m_numEnemiesDefeated = 0;
    int m_numEnemiesToDefeat = 0;
    // The calls register m_numEnemiesToDefeat first, yet the tests expect m_numEnemiesDefeated
    // first in the text. The order of these calls therefore does not decide the output; the
    // expected order within one class is alphabetical.
    static void XmlContract(engine::XmlContract<EnemiesDefeatedTrigger>& c) {
        c.Name("EnemiesDefeatedTrigger", "Zorbel.Triggers")
            .Base<Trigger>()
            .Member("m_numEnemiesToDefeat", &EnemiesDefeatedTrigger::m_numEnemiesToDefeat)
            .Member("m_numEnemiesDefeated", &EnemiesDefeatedTrigger::m_numEnemiesDefeated);
    }
};

struct EnemiesDefeatedAsAlienTrigger : EnemiesDefeatedTrigger {
    AlienForm m_alien = AlienForm::JARN;
    const void* m_prismex = nullptr;  // a device reference: never stored
    // Base<EnemiesDefeatedTrigger>() brings in both counts, which are written ahead of m_alien
    // although m_alien would sort before them by name. m_prismex is not registered here, so it is
    // left out of the text and is null again after a read.
    static void XmlContract(engine::XmlContract<EnemiesDefeatedAsAlienTrigger>& c) {
        c.Name("EnemiesDefeatedAsAlienTrigger", "Zorbel.Triggers")
            .Base<EnemiesDefeatedTrigger>()
            .Member("m_alien", &EnemiesDefeatedAsAlienTrigger::m_alien);
    }
};

struct SpecificEnemiesDefeatedTrigger : EnemiesDefeatedTrigger {
    Entity m_enemyTypes = Entity::MELEE_CLOWN;
    static void XmlContract(engine::XmlContract<SpecificEnemiesDefeatedTrigger>& c) {
        c.Name("SpecificEnemiesDefeatedTrigger", "Zorbel.Triggers")
            .Base<EnemiesDefeatedTrigger>()
            .Member("m_enemyTypes", &SpecificEnemiesDefeatedTrigger::m_enemyTypes);
    }
};

struct TimedTrigger : Trigger {
    float m_duration = 0.0f;
    float m_elapsedTime = 0.0f;
    // Registered in reverse alphabetical order as well: the expected text has m_duration before
    // m_elapsedTime.
    static void XmlContract(engine::XmlContract<TimedTrigger>& c) {
        c.Name("TimedTrigger", "Zorbel.Triggers")
            .Base<Trigger>()
            .Member("m_elapsedTime", &TimedTrigger::m_elapsedTime)
            .Member("m_duration", &TimedTrigger::m_duration);
    }
};

struct PrismexTokenTrigger : Trigger {
    int m_numPrismexTokens = 0;
    int m_targetPrismexTokens = 0;
    int m_previousNumPrismexTokens = 0;  // not a member
    static void XmlContract(engine::XmlContract<PrismexTokenTrigger>& c) {
        c.Name("PrismexTokenTrigger", "Zorbel.Triggers")
            .Base<Trigger>()
            .Member("m_targetPrismexTokens", &PrismexTokenTrigger::m_targetPrismexTokens)
            .Member("m_numPrismexTokens", &PrismexTokenTrigger::m_numPrismexTokens);
    }
};

struct AndTrigger : Trigger {
    // The list owns its items, so the struct cannot be copied and has to be filled by moving.
    // Items may be further lists, or null, which is stored as a nil item and keeps its place.
    std::vector<std::unique_ptr<Trigger>> m_triggers;
    static void XmlContract(engine::XmlContract<AndTrigger>& c) {
        c.Name("AndTrigger", "Zorbel.Triggers").Base<Trigger>().Member("m_triggers", &AndTrigger::m_triggers);
    }
};

struct OrTrigger : Trigger {
    std::vector<std::unique_ptr<Trigger>> m_triggers;
    static void XmlContract(engine::XmlContract<OrTrigger>& c) {
        c.Name("OrTrigger", "Zorbel.Triggers").Base<Trigger>().Member("m_triggers", &OrTrigger::m_triggers);
    }
};

// A kind from another code namespace, with a single nested condition.
struct NotTrigger : Trigger {
    // Written as an element named m_inner instead of BaseTrigger, with the i:type of the condition
    // it holds. Null is a valid value and reads back as null.
    std::unique_ptr<Trigger> m_inner;
    static void XmlContract(engine::XmlContract<NotTrigger>& c) {
        c.Name("NotTrigger", "Other.Kinds").Base<Trigger>().Member("m_inner", &NotTrigger::m_inner);
    }
};

// Has a contract but is absent from the Known chain in Graph(), so both directions must refuse it:
// the writer when it is handed such an object, the reader when i:type names it.
struct Unlisted : Trigger {
    static void XmlContract(engine::XmlContract<Unlisted>& c) { c.Name("Unlisted", "Zorbel.Triggers"); }
};

}  // namespace conditions

// Gives the stored text of each form and is used in both directions. Names match by exact case, so
// PYRANT is read but pyrant is refused, and a value without an entry, such as 9, makes the write
// fail.
template <>
struct engine::EnumNames<conditions::AlienForm> {
    static constexpr engine::EnumName<conditions::AlienForm> entries[] = {
        {conditions::AlienForm::JARN, "JARN"},
        {conditions::AlienForm::QUADFIST, "QUADFIST"},
        {conditions::AlienForm::PYRANT, "PYRANT"},
    };
};

template <>
struct engine::EnumNames<conditions::Entity> {
    // Allows one value to be written as several names separated by spaces. The value 3 equals no
    // single entry, so it can be stored just as MELEE_CLOWN RANGED_CLOWN.
    static constexpr bool isFlags = true;
    // A value equal to one entry takes that single name, so 33 becomes MELEE_ENEMIES. Any other
    // value is split into entries in the order of this table: 35 is 1 + 2 + 32 and becomes
    // MELEE_CLOWN RANGED_CLOWN MELEE_BEE, with no bits left for MELEE_ENEMIES. Keep the single
    // bits ahead of the sums, or the expected texts may change.
    static constexpr engine::EnumName<conditions::Entity> entries[] = {
        {conditions::Entity::MELEE_CLOWN, "MELEE_CLOWN"},
        {conditions::Entity::RANGED_CLOWN, "RANGED_CLOWN"},
        {conditions::Entity::SHIELDER_CLOWN, "SHIELDER_CLOWN"},
        {conditions::Entity::MELEE_BEE, "MELEE_BEE"},
        {conditions::Entity::SHIELDER_BEE, "SHIELDER_BEE"},
        {conditions::Entity::MELEE_ENEMIES, "MELEE_ENEMIES"},
        {conditions::Entity::SHIELDER_ENEMIES, "SHIELDER_ENEMIES"},
    };
};

namespace {

using namespace conditions;

// The function-local static is built on the first call and shared by the tests from then on, so
// the returned reference stays valid while they run. Trigger itself is not registered, which is
// why an element without i:type is refused here. Kinds can be listed in any order relative to
// their bases: EnemiesDefeatedAsAlienTrigger stands before EnemiesDefeatedTrigger.
const engine::XmlGraph<Trigger>& Graph() {
    static const engine::XmlGraph<Trigger> graph = engine::XmlGraph<Trigger>()
                                                       .Known<TimedTrigger>()
                                                       .Known<TrueTrigger>()
                                                       .Known<SpecificEnemiesDefeatedTrigger>()
                                                       .Known<PrismexTokenTrigger>()
                                                       .Known<OrTrigger>()
                                                       .Known<EnemiesDefeatedAsAlienTrigger>()
                                                       .Known<EnemiesDefeatedTrigger>()
                                                       .Known<AndTrigger>()
                                                       .Known<NotTrigger>();
    return graph;
}

// Ends inside the opened quote of i:type. Whoever appends to it must add the type name and then
// the closing quote, as in kRootAttributes + "AndTrigger\" ".
const std::string kRootAttributes = R"(xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type=")";
const std::string kDefaultNamespace = R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers")";

// Expects the write to succeed and prints the reason if it does not. The check is not fatal, so
// after a failure the caller still gets a string and its own comparison fails too. Passing nullptr
// is valid and yields a nil root.
std::string Write(const Trigger* trigger) {
    std::string text;
    std::string error;
    EXPECT_TRUE(engine::TryGraphWrite(Graph(), trigger, text, error)) << error;
    return text;
}

// Starts from a null pointer, so a null result can mean either a nil root or a failed read; in the
// second case the expectation has already reported the error.
std::unique_ptr<Trigger> Read(const std::string& text) {
    std::unique_ptr<Trigger> out;
    std::string error;
    EXPECT_TRUE(engine::TryGraphRead(Graph(), text, out, error)) << error;
    return out;
}

// Returns a reference into the object that the pointer owns, so the pointer must outlive it. Tests
// that keep the reference store the result of Read() in a local first; a temporary is enough when
// the value is used within the same expression.
template <class T>
const T& As(const std::unique_ptr<Trigger>& trigger) {
    const T* typed = dynamic_cast<const T*>(trigger.get());
    EXPECT_NE(typed, nullptr);
    // Stands in when the pointer is null or holds another kind. The test has already failed by
    // then, and a default object lets it go on to its other checks without dereferencing null.
    // Being static, it is still alive after the return.
    static const T empty{};
    return typed != nullptr ? *typed : empty;
}

TEST(XmlGraph, WritesAConditionWithBaseMembersFirst) {
    EnemiesDefeatedAsAlienTrigger trigger;
    trigger.m_numEnemiesDefeated = 3;
    trigger.m_numEnemiesToDefeat = 10;
    trigger.m_alien = AlienForm::PYRANT;
    // Any non-null address will do. It makes the absence of m_prismex from the text, and the null
    // after reading, meaningful.
    trigger.m_prismex = &trigger;
    const std::string expected =
        R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" )"
        R"(i:type="EnemiesDefeatedAsAlienTrigger" )"
        R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"><m_numEnemiesDefeated>)"
        R"(3</m_numEnemiesDefeated>)"
        R"(<m_numEnemiesToDefeat>10</m_numEnemiesToDefeat><m_alien>PYRANT</m_alien></BaseTrigger>)";
    EXPECT_EQ(Write(&trigger), expected);

    const std::unique_ptr<Trigger> back = Read(expected);
    const auto& read = As<EnemiesDefeatedAsAlienTrigger>(back);
    EXPECT_EQ(read.m_numEnemiesDefeated, 3);
    EXPECT_EQ(read.m_numEnemiesToDefeat, 10);
    EXPECT_EQ(read.m_alien, AlienForm::PYRANT);
    EXPECT_EQ(read.m_prismex, nullptr);
}

TEST(XmlGraph, WritesNestedConditionsWithTheirOwnTypes) {
    AndTrigger all;
    auto timed = std::make_unique<TimedTrigger>();
    timed->m_duration = 90.0f;
    all.m_triggers.push_back(std::move(timed));
    all.m_triggers.push_back(std::make_unique<OrTrigger>());
    // Both list items use the element name BaseTrigger and tell their kind through i:type. The
    // type needs no prefix, because the items are in the default namespace declared on the root.
    // The whole float 90 is written without a decimal point, and the empty inner list still gets
    // its m_triggers element.
    const std::string expected =
        "<BaseTrigger " + kRootAttributes + "AndTrigger\" " + kDefaultNamespace +
        R"(><m_triggers><BaseTrigger i:type="TimedTrigger"><m_duration>90</m_duration>)"
        R"(<m_elapsedTime>0</m_elapsedTime></BaseTrigger><BaseTrigger i:type="OrTrigger"><m_triggers/>)"
        R"(</BaseTrigger></m_triggers></BaseTrigger>)";
    EXPECT_EQ(Write(&all), expected);

    const std::unique_ptr<Trigger> back = Read(expected);
    const auto& read = As<AndTrigger>(back);
    // Must be fatal, because the next lines index the list. The reference casts below throw
    // std::bad_cast if an item came back as another kind, which also fails the test.
    ASSERT_EQ(read.m_triggers.size(), 2u);
    EXPECT_EQ(dynamic_cast<const TimedTrigger&>(*read.m_triggers[0]).m_duration, 90.0f);
    EXPECT_TRUE(dynamic_cast<const OrTrigger&>(*read.m_triggers[1]).m_triggers.empty());
    // Writing the object that was read gives the same text again, so no stored field was lost on
    // the way.
    EXPECT_EQ(Write(back.get()), expected);
}

TEST(XmlGraph, NilRootReadsBackAsNull) {
    const std::string expected =
        R"(<BaseTrigger i:nil="true" xmlns:i="http://www.w3.org/2001/XMLSchema-instance" )" +
        kDefaultNamespace + "/>";
    EXPECT_EQ(Write(nullptr), expected);
    // Starts with an object in place, so the null checked below proves that a nil root replaced
    // it. Read() could not show this, as its pointer is null from the start.
    std::unique_ptr<Trigger> out = std::make_unique<TrueTrigger>();
    std::string error;
    ASSERT_TRUE(engine::TryGraphRead(Graph(), expected, out, error)) << error;
    EXPECT_EQ(out, nullptr);
}

TEST(XmlGraph, FlagValuesAreWrittenAsNames) {
    struct Case {
        int value;
        const char* element;
    };
    // Covers an exact match with a sum (33), a pair of bits (3), a sum with one bit more (35) and
    // no bits at all. Zero has no entry and is written as an empty element, which must read back
    // as 0.
    const Case cases[] = {
        {33, "<m_enemyTypes>MELEE_ENEMIES</m_enemyTypes>"},
        {3, "<m_enemyTypes>MELEE_CLOWN RANGED_CLOWN</m_enemyTypes>"},
        {35, "<m_enemyTypes>MELEE_CLOWN RANGED_CLOWN MELEE_BEE</m_enemyTypes>"},
        {0, "<m_enemyTypes/>"},
    };
    for (const Case& c : cases) {
        SpecificEnemiesDefeatedTrigger trigger;
        trigger.m_numEnemiesToDefeat = 5;
        trigger.m_enemyTypes = static_cast<Entity>(c.value);
        const std::string expected = "<BaseTrigger " + kRootAttributes + "SpecificEnemiesDefeatedTrigger\" " +
                                     kDefaultNamespace +
                                     "><m_numEnemiesDefeated>0</m_numEnemiesDefeated><m_numEnemiesToDefeat>5"
                                     "</m_numEnemiesToDefeat>" +
                                     c.element + "</BaseTrigger>";
        EXPECT_EQ(Write(&trigger), expected) << c.value;
        const std::unique_ptr<Trigger> back = Read(expected);
        EXPECT_EQ(static_cast<int>(As<SpecificEnemiesDefeatedTrigger>(back).m_enemyTypes), c.value);
    }
}

TEST(XmlGraph, FloatsRoundTripIncludingSpecialValues) {
    struct Case {
        float value;
        const char* text;
    };
    // The finite values expect the shortest decimal text that still gives the same float: 0.1f is
    // 0.1 and not a longer expansion of its binary value. Small numbers use an upper-case
    // exponent, as in 1E-10.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {61.5f, "61.5"},
        {0.1f, "0.1"},
        {1e-10f, "1E-10"},
    };
    for (const Case& c : cases) {
        TimedTrigger timed;
        timed.m_duration = 1.0f;
        timed.m_elapsedTime = c.value;
        const std::string text = Write(&timed);
        EXPECT_NE(text.find(std::string("<m_elapsedTime>") + c.text + "</m_elapsedTime>"), std::string::npos)
            << text;
        const std::unique_ptr<Trigger> back = Read(text);
        const float read = As<TimedTrigger>(back).m_elapsedTime;
        // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, c.value) << c.text;
        }
    }
}

TEST(XmlGraph, NonMembersRestartAtTheirDefaults) {
    PrismexTokenTrigger tokens;
    tokens.m_numPrismexTokens = 40;
    tokens.m_targetPrismexTokens = 100;
    // Differs from the default 0, so the 0 found after reading shows that the value was dropped
    // and not carried over.
    tokens.m_previousNumPrismexTokens = 90;
    const std::string text = Write(&tokens);
    EXPECT_EQ(text.find("m_previousNumPrismexTokens"), std::string::npos);
    const std::unique_ptr<Trigger> back = Read(text);
    EXPECT_EQ(As<PrismexTokenTrigger>(back).m_numPrismexTokens, 40);
    EXPECT_EQ(As<PrismexTokenTrigger>(back).m_previousNumPrismexTokens, 0);
}

TEST(XmlGraph, NullItemsAndNullMembersAreNil) {
    AndTrigger all;
    all.m_triggers.push_back(nullptr);
    all.m_triggers.push_back(std::make_unique<TrueTrigger>());
    const std::string text = Write(&all);
    // A null item keeps its position as an element with i:nil and no i:type. Leaving it out would
    // shift the items after it and change the size of the list.
    EXPECT_NE(
        text.find(
            R"(<m_triggers><BaseTrigger i:nil="true"/><BaseTrigger i:type="TrueTrigger"/></m_triggers>)"),
        std::string::npos)
        << text;
    const std::unique_ptr<Trigger> back = Read(text);
    const auto& read = As<AndTrigger>(back);
    ASSERT_EQ(read.m_triggers.size(), 2u);
    EXPECT_EQ(read.m_triggers[0], nullptr);
    EXPECT_NE(dynamic_cast<const TrueTrigger*>(read.m_triggers[1].get()), nullptr);
}

TEST(XmlGraph, KindsFromAnotherNamespaceAreQualified) {
    NotTrigger negation;
    negation.m_inner = std::make_unique<TrueTrigger>();
    const std::string text = Write(&negation);
    // The root element is in the Zorbel.Triggers namespace but its type is in Other.Kinds, so the
    // type name needs a prefix declared on the spot. The number after d matches the element depth:
    // d1p1 on the root, d2p1 on m_inner. m_inner belongs to the contract of NotTrigger, so its
    // default namespace switches to Other.Kinds, and TrueTrigger then needs a prefix to point
    // back.
    EXPECT_EQ(text, "<BaseTrigger " + kRootAttributes +
                        "d1p1:NotTrigger\" "
                        R"(xmlns:d1p1="http://schemas.datacontract.org/2004/07/Other.Kinds" )" +
                        kDefaultNamespace +
                        R"(><m_inner i:type="d2p1:TrueTrigger" )"
                        R"(xmlns:d2p1="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" )"
                        R"(xmlns="http://schemas.datacontract.org/2004/07/Other.Kinds"/></BaseTrigger>)");
    const std::unique_ptr<Trigger> back = Read(text);
    const auto& read = As<NotTrigger>(back);
    EXPECT_NE(dynamic_cast<const TrueTrigger*>(read.m_inner.get()), nullptr);

    NotTrigger empty;
    const std::unique_ptr<Trigger> emptyBack = Read(Write(&empty));
    EXPECT_EQ(As<NotTrigger>(emptyBack).m_inner, nullptr);
}

TEST(XmlGraph, ReaderToleratesOrderPrefixesAndUnknownMembers) {
    // Two prefixes, t and a, stand for one namespace, so names have to be compared by namespace
    // and not by prefix. The type value has spaces around it that must be trimmed, m_alien comes
    // before a base member, and m_extra with its child has to be skipped.
    const std::string text =
        R"(<t:BaseTrigger xmlns:t="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" )"
        R"(xmlns:a="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" )"
        R"(xmlns:x="http://www.w3.org/2001/XMLSchema-instance" x:type=" a:EnemiesDefeatedAsAlienTrigger ">)"
        R"(<t:m_alien>QUADFIST</t:m_alien><t:m_extra><deep/></t:m_extra><m_numEnemiesDefeated>)"
        R"(8</m_numEnemiesDefeated>)"
        R"(<t:m_numEnemiesDefeated>2</t:m_numEnemiesDefeated></t:BaseTrigger>)";
    const std::unique_ptr<Trigger> back = Read(text);
    const auto& read = As<EnemiesDefeatedAsAlienTrigger>(back);
    EXPECT_EQ(read.m_alien, AlienForm::QUADFIST);
    EXPECT_EQ(read.m_numEnemiesDefeated, 2);  // the unprefixed element is in no namespace: not a member
    EXPECT_EQ(read.m_numEnemiesToDefeat, 0);  // missing: the default
}

TEST(XmlGraph, NilMembersKeepDefaultsAndNilListsReadEmpty) {
    // The nil mark wins over the content: the TrueTrigger inside the list is ignored and the list
    // stays empty.
    const std::string text =
        "<BaseTrigger " + kRootAttributes + "OrTrigger\" " + kDefaultNamespace +
        R"(><m_triggers i:nil="true"><BaseTrigger i:type="TrueTrigger"/></m_triggers></BaseTrigger>)";
    EXPECT_TRUE(As<OrTrigger>(Read(text)).m_triggers.empty());
    const std::string nilCount = "<BaseTrigger " + kRootAttributes + "EnemiesDefeatedTrigger\" " +
                                 kDefaultNamespace + R"(><m_numEnemiesToDefeat i:nil="true"/></BaseTrigger>)";
    EXPECT_EQ(As<EnemiesDefeatedTrigger>(Read(nilCount)).m_numEnemiesToDefeat, 0);
}

TEST(XmlGraph, ReadFailuresLeaveTheOutputAlone) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::string ns = kDefaultNamespace;
    // Each error is a part of the expected message. Where the fault lies below the root the
    // message starts with the path to it, and list items count from 1, so the second item is
    // BaseTrigger[2]. In that case the first item is valid, which shows that a half-read list does
    // not reach the output.
    const Case cases[] = {
        {"another root", "<Condition " + ns + "/>", "expected the root element BaseTrigger"},
        {"another namespace", R"(<BaseTrigger xmlns="http://schemas.datacontract.org/2004/07/Other"/>)",
         "found BaseTrigger in \"http://schemas.datacontract.org/2004/07/Other\""},
        {"no namespace", "<BaseTrigger/>", "expected the root element BaseTrigger"},
        {"unknown type", "<BaseTrigger " + kRootAttributes + "Unlisted\" " + ns + "/>",
         "i:type \"Unlisted\" in \"http://schemas.datacontract.org/2004/07/Zorbel.Triggers\" is not a known "
         "type"},
        {"type in another namespace",
         "<BaseTrigger " + kRootAttributes + "o:TrueTrigger\" xmlns:o=\"urn:o\" " + ns + "/>",
         "is not a known type"},
        {"undeclared prefix", "<BaseTrigger " + kRootAttributes + "q:TrueTrigger\" " + ns + "/>",
         "undeclared prefix"},
        {"no type for an abstract base", "<BaseTrigger " + ns + "/>", "names no i:type"},
        {"unknown enumeration name",
         "<BaseTrigger " + kRootAttributes + "EnemiesDefeatedAsAlienTrigger\" " + ns +
             "><m_alien>pyrant</m_alien></BaseTrigger>",
         "BaseTrigger/m_alien: \"pyrant\" is not a name of this enumeration"},
        {"bad nested item",
         "<BaseTrigger " + kRootAttributes + "AndTrigger\" " + ns +
             R"(><m_triggers><BaseTrigger i:type="TrueTrigger"/><BaseTrigger i:type="TimedTrigger">)"
             "<m_duration>long</m_duration></BaseTrigger></m_triggers></BaseTrigger>",
         "BaseTrigger/m_triggers/BaseTrigger[2]/m_duration: \"long\" is not a number"},
        {"empty text", "", "No document element"},
        {"malformed", "<BaseTrigger " + ns + "><m_x></BaseTrigger>", "XML parse failed"},
    };
    for (const Case& c : cases) {
        // The output holds an object before the read, and the same address must still be there
        // afterwards. A new object of the same kind would not pass.
        std::unique_ptr<Trigger> out = std::make_unique<TrueTrigger>();
        const Trigger* before = out.get();
        std::string error;
        EXPECT_FALSE(engine::TryGraphRead(Graph(), c.text, out, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out.get(), before) << c.name;
    }
}

TEST(XmlGraph, WritingAnUnknownKindFails) {
    Unlisted unlisted;
    std::string text = "previous";
    std::string error;
    // The cast passes a pointer to the base, so the writer has to find the kind from the object
    // itself. Since the write fails, text must keep its earlier content.
    EXPECT_FALSE(engine::TryGraphWrite(Graph(), static_cast<const Trigger*>(&unlisted), text, error));
    EXPECT_NE(error.find("is not a known type of BaseTrigger"), std::string::npos) << error;
    EXPECT_EQ(text, "previous");

    EnemiesDefeatedAsAlienTrigger badName;
    // AlienForm is not a flags enumeration, so 9 cannot be split into names. The message is
    // compared as a whole, which also shows that the error of the first failed write was replaced
    // and not extended.
    badName.m_alien = static_cast<AlienForm>(9);
    EXPECT_FALSE(engine::TryGraphWrite(Graph(), static_cast<const Trigger*>(&badName), text, error));
    EXPECT_EQ(error, "BaseTrigger/m_alien: enumeration value 9 has no name");
}

}  // namespace
