/*
 * Pins the exact XML text that trigger conditions are saved as, and what reading such text gives
 * back. Most tests build an expected document with Root, then pass it through Read and Write,
 * which wrap TriggerXml::TryRead and TryWrite and record a failure when these return false.
 * Comparing whole strings fixes member order, number format and namespace placement along with the
 * values. The fixture's TestWorld collects the log, which the refusal tests count to check that a
 * rejected input or class is reported. Both directions must also leave the caller's output
 * variable alone when they fail.
 */
#include "gameplay/triggers/trigger_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/test_world.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/logic_triggers.h"
#include "gameplay/triggers/progress_triggers.h"

namespace {

using namespace Zorbel::Triggers;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::EntityType;

// Stops inside the i:type attribute value. The type name goes straight after it, and kNs supplies
// the closing quote, so the three pieces only make sense joined in the order used by Root.
const std::string kOpen = R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type=")";
const std::string kNs = R"(" xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers">)";
const std::string kClose = "</BaseTrigger>";

// A root without members closes itself.
std::string Root(const std::string& type, const std::string& members) {
    // kNs ends in ">", so dropping its last character and adding "/>" turns the start tag into a
    // self-closing one.
    if (members.empty()) return kOpen + type + kNs.substr(0, kNs.size() - 1) + "/>";
    return kOpen + type + kNs + members + kClose;
}

// A failed write is recorded without stopping the test, and the returned string is then whatever
// TryWrite left in it, which starts out empty.
std::string Write(const BaseTrigger* trigger) {
    std::string xml;
    EXPECT_TRUE(TriggerXml::TryWrite(trigger, xml));
    return xml;
}

// A null result can mean a failed read or a nil root, so callers that go on to use the trigger
// check it with ASSERT_NE first. The text is printed on failure.
std::unique_ptr<BaseTrigger> Read(const std::string& xml) {
    std::unique_ptr<BaseTrigger> trigger;
    EXPECT_TRUE(TriggerXml::TryRead(xml, trigger)) << xml;
    return trigger;
}

// Builds a fresh world per test, so log counts start without entries from an earlier test.
class TriggerXmlTest : public ::testing::Test {
  protected:
    engine::testing::TestWorld world;
};

// Children carry an i:type but no namespace declarations of their own, because those on the root
// are in scope for them. The float 90 is written without a decimal point, and an empty child list
// still appears as a self-closed m_triggers.
TEST_F(TriggerXmlTest, NestedCombinatorsWriteTheGoldenLine) {
    std::vector<std::unique_ptr<BaseTrigger>> children;
    children.push_back(std::make_unique<TimedTrigger>(90.0f));
    children.push_back(std::make_unique<OrTrigger>());
    AndTrigger all(std::move(children));
    const std::string expected =
        Root("AndTrigger", R"(<m_triggers><BaseTrigger i:type="TimedTrigger"><m_duration>90</m_duration>)"
                           R"(<m_elapsedTime>0</m_elapsedTime></BaseTrigger>)"
                           R"(<BaseTrigger i:type="OrTrigger"><m_triggers/></BaseTrigger></m_triggers>)");
    EXPECT_EQ(Write(&all), expected);

    auto back = Read(expected);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Type(), TriggerType::AND);
    // The static_cast is valid only because the ASSERT on Type() above ends the test for another
    // kind. The same pairing guards the casts of the children.
    const auto& read = static_cast<AndTrigger&>(*back).m_triggers;
    ASSERT_EQ(read.size(), 2u);
    ASSERT_EQ(read[0]->Type(), TriggerType::TIMED);
    EXPECT_FLOAT_EQ(static_cast<TimedTrigger&>(*read[0]).Duration(), 90.0f);
    EXPECT_EQ(read[1]->Type(), TriggerType::OR);
    EXPECT_TRUE(static_cast<OrTrigger&>(*read[1]).m_triggers.empty());
    EXPECT_EQ(Write(back.get()), expected);
}

TEST_F(TriggerXmlTest, AsAlienProgressReadsAndWritesBackUnchanged) {
    const std::string golden =
        Root("EnemiesDefeatedAsAlienTrigger",
             "<m_numEnemiesDefeated>3</m_numEnemiesDefeated>"
             "<m_numEnemiesToDefeat>10</m_numEnemiesToDefeat><m_alien>PYRANT</m_alien>");
    // Spells the document out in full once. The other expectations come from Root, so a mistake in
    // that helper would otherwise sit in the expected text unnoticed.
    EXPECT_EQ(
        golden,
        R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="EnemiesDefeatedAsAlienTrigger" )"
        R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"><m_numEnemiesDefeated>3)"
        R"(</m_numEnemiesDefeated><m_numEnemiesToDefeat>10</m_numEnemiesToDefeat><m_alien>PYRANT</m_alien>)"
        R"(</BaseTrigger>)");
    auto trigger = Read(golden);
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->Type(), TriggerType::ENEMIES_DEFEATED_AS_ALIEN);
    const auto& alien = static_cast<EnemiesDefeatedAsAlienTrigger&>(*trigger);
    EXPECT_EQ(alien.NumEnemiesDefeated(), 3);
    EXPECT_EQ(alien.NumEnemiesToDefeat(), 10);
    EXPECT_EQ(alien.Alien(), AlienFormType::PYRANT);
    EXPECT_EQ(alien.GetProgressAsString(), "3 / 10");
    EXPECT_EQ(Write(trigger.get()), golden);

    // A trigger built in code takes just the target count; its defeated count starts at 0 and is
    // written all the same.
    EnemiesDefeatedAsAlienTrigger made(10, AlienFormType::PYRANT);
    EXPECT_EQ(Write(&made), Root("EnemiesDefeatedAsAlienTrigger",
                                 "<m_numEnemiesDefeated>0</m_numEnemiesDefeated>"
                                 "<m_numEnemiesToDefeat>10</m_numEnemiesToDefeat><m_alien>PYRANT</m_alien>"));
}

// The enemy kinds form a bit mask. A value that has a name of its own is written as that name, as
// 33 is; other values are split into single names separated by spaces, so 3 becomes the names for
// bits 1 and 2. Zero gives an empty element, not a missing one.
TEST_F(TriggerXmlTest, EnemyKindsAreWrittenByNameOrDecomposed) {
    struct Case {
        unsigned value;
        const char* text;
        bool warns;
    };
    const Case cases[] = {
        {33, "MELEE_ENEMIES", false},            // a group mask by its own name
        {3, "MELEE_CLOWN RANGED_CLOWN", false},  // single kinds in declaration order
        {1088 | 1, "MELEE_CLOWN RANGED_BEE RANGED_BOT", false},
        {0, "", false},
        {2 | (1u << 20), "RANGED_CLOWN", true},  // the unnamed bit is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Cleared per case so that the warning count below belongs to this write alone; without it
        // the last case's warning could not be told from earlier ones.
        world.Logs().Clear();
        SpecificEnemiesDefeatedTrigger trigger(4, static_cast<EntityType>(c.value));
        const std::string members = std::string("<m_numEnemiesDefeated>0</m_numEnemiesDefeated>") +
                                    "<m_numEnemiesToDefeat>4</m_numEnemiesToDefeat>" +
                                    (c.text[0] ? std::string("<m_enemyTypes>") + c.text + "</m_enemyTypes>"
                                               : std::string("<m_enemyTypes/>"));
        const std::string xml = Write(&trigger);
        EXPECT_EQ(xml, Root("SpecificEnemiesDefeatedTrigger", members));
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), c.warns ? 1u : 0u);

        auto back = Read(xml);
        ASSERT_NE(back, nullptr);
        // Takes the unnamed bit 20 out of the expectation, as it never reached the text: 2 | (1 <<
        // 20) comes back as 2. The other cases do not have that bit and are unchanged.
        const unsigned named = c.value & ~(1u << 20);
        EXPECT_EQ(static_cast<unsigned>(static_cast<SpecificEnemiesDefeatedTrigger&>(*back).EnemyTypes()),
                  named);
    }
}

// The nil root puts i:nil ahead of the namespace declarations and has no i:type, so Root cannot
// build it and the text is written out here.
TEST_F(TriggerXmlTest, NullConditionIsTheNilRootAndReadsBackNull) {
    const std::string nil =
        R"(<BaseTrigger i:nil="true" xmlns:i="http://www.w3.org/2001/XMLSchema-instance" )"
        R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"/>)";
    EXPECT_EQ(Write(nullptr), nil);
    // Starts with a real trigger so that the null afterwards proves the read cleared the slot.
    // TryRead is called directly because its true result is what separates a nil root from a
    // failure.
    std::unique_ptr<BaseTrigger> trigger = std::make_unique<TrueTrigger>();
    ASSERT_TRUE(TriggerXml::TryRead(nil, trigger));
    EXPECT_EQ(trigger, nullptr);
}

// Each text is read and written back, and must match character for character. The values sit at
// awkward spots: a negative count, the largest 32-bit int, 0.1, which has no exact float form, and
// the infinities. Comparing text also covers NaN, which would not equal itself as a number.
TEST_F(TriggerXmlTest, EveryKindRoundTripsWithItsStoredMembersOnly) {
    const std::pair<TriggerType, std::string> cases[] = {
        {TriggerType::FALSE, Root("FalseTrigger", "")},
        {TriggerType::TRUE, Root("TrueTrigger", "")},
        {TriggerType::AND, Root("AndTrigger", "<m_triggers/>")},
        {TriggerType::OR,
         Root("OrTrigger", R"(<m_triggers><BaseTrigger i:type="TrueTrigger"/></m_triggers>)")},
        {TriggerType::COMBO,
         Root("ComboTrigger",
              "<m_highestComboValue>2</m_highestComboValue><m_targetComboValue>5</m_targetComboValue>")},
        {TriggerType::ENEMIES_DEFEATED,
         Root("EnemiesDefeatedTrigger",
              "<m_numEnemiesDefeated>-1</m_numEnemiesDefeated><m_numEnemiesToDefeat>2147483647</"
              "m_numEnemiesToDefeat>")},
        {TriggerType::SPECIFIC_ENEMIES_DEFEATED, Root("SpecificEnemiesDefeatedTrigger",
                                                      "<m_numEnemiesDefeated>1</m_numEnemiesDefeated>"
                                                      "<m_numEnemiesToDefeat>2</m_numEnemiesToDefeat>"
                                                      "<m_enemyTypes>RANGED_ENEMIES</m_enemyTypes>")},
        {TriggerType::ENEMIES_DEFEATED_AS_ALIEN,
         Root("EnemiesDefeatedAsAlienTrigger",
              "<m_numEnemiesDefeated>0</m_numEnemiesDefeated>"
              "<m_numEnemiesToDefeat>1</m_numEnemiesToDefeat><m_alien>ZIPRA</m_alien>")},
        {TriggerType::TIMED,
         Root("TimedTrigger", "<m_duration>0.1</m_duration><m_elapsedTime>INF</m_elapsedTime>")},
        {TriggerType::TIME_ATTACK,
         Root("TimeAttackTrigger", "<m_duration>-INF</m_duration><m_elapsedTime>NaN</m_elapsedTime>")},
        {TriggerType::PRISMEX_TOKEN, Root("PrismexTokenTrigger",
                                          "<m_numPrismexTokens>40</m_numPrismexTokens>"
                                          "<m_targetPrismexTokens>50</m_targetPrismexTokens>")},
        {TriggerType::DEFEAT_ENEMIES_IN_WAVE,
         Root("DefeatEnemiesInWaveTrigger", "<m_hasDefeatedEnemiesInWave>true</m_hasDefeatedEnemiesInWave>")},
    };
    for (const auto& [type, xml] : cases) {
        SCOPED_TRACE(xml);
        auto trigger = Read(xml);
        // ASSERT leaves the whole test, so a null here also skips the remaining cases; the trace
        // names the text that caused it.
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->Type(), type);
        EXPECT_EQ(Write(trigger.get()), xml);
    }
}

// The prefix "a" is bound to the same namespace as the default one, so "a:ComboTrigger" must
// resolve to the plain type name. The prefix "i" is used before its declaration within the same
// tag, the members come in reverse order, and m_unknown is skipped without failing the read.
TEST_F(TriggerXmlTest, ReadingResolvesPrefixesAndTakesMembersInAnyOrder) {
    const std::string xml =
        R"(<BaseTrigger xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" )"
        R"(xmlns:a="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" i:type="a:ComboTrigger" )"
        R"(xmlns:i="http://www.w3.org/2001/XMLSchema-instance"><m_targetComboValue>5</m_targetComboValue>)"
        R"(<m_unknown>7</m_unknown><m_highestComboValue>2</m_highestComboValue></BaseTrigger>)";
    auto trigger = Read(xml);
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->Type(), TriggerType::COMBO);
    EXPECT_EQ(static_cast<ComboTrigger&>(*trigger).HighestComboValue(), 2);
    EXPECT_EQ(static_cast<ComboTrigger&>(*trigger).TargetComboValue(), 5);

    auto partial = Read(Root("TimedTrigger", "<m_elapsedTime>3</m_elapsedTime>"));
    ASSERT_NE(partial, nullptr);
    EXPECT_FLOAT_EQ(static_cast<TimedTrigger&>(*partial).Duration(), 0.0f)
        << "a missing member keeps its default";
    EXPECT_FLOAT_EQ(static_cast<TimedTrigger&>(*partial).ElapsedTime(), 3.0f);
}

// A nil item keeps its place in the list as a null pointer, which is why the size is 2. The
// combinator must step over it: with the null ignored, the remaining true child satisfies the AND.
TEST_F(TriggerXmlTest, NilItemsReadAsEmptyChildrenThatCombinatorsSkip) {
    auto trigger = Read(Root("AndTrigger", R"(<m_triggers><BaseTrigger i:nil="true"/>)"
                                           R"(<BaseTrigger i:type="TrueTrigger"/></m_triggers>)"));
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(static_cast<AndTrigger&>(*trigger).m_triggers.size(), 2u);
    EXPECT_TRUE(trigger->IsSatisfied());
    EXPECT_EQ(trigger->GetProgressAsString(), "true");
    // These calls have no expectation of their own; they reach the null child through each
    // lifecycle method, and a dereference there would bring the test down.
    trigger->OnAdded();
    trigger->OnUpdated();
    trigger->Reset();
    trigger->OnRemoved();

    // A nil list reads as an empty one, and an OR without children is not satisfied.
    auto nilList = Read(Root("OrTrigger", R"(<m_triggers i:nil="true"/>)"));
    ASSERT_NE(nilList, nullptr);
    EXPECT_TRUE(static_cast<OrTrigger&>(*nilList).m_triggers.empty());
    EXPECT_FALSE(nilList->IsSatisfied());
}

// Covers a wrong root or namespace, unknown names at the root, in a nested item and in an enum
// value, a count that is not a number, and text that is empty or never closed. Each must give
// exactly one warning.
TEST_F(TriggerXmlTest, RefusesTextsThatAreNotACondition) {
    const std::pair<const char*, std::string> cases[] = {
        {"another root",
         R"(<Trigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="TrueTrigger" )"
         R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"/>)"},
        {"another namespace",
         R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" )"
         R"(i:type="TrueTrigger" xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Missions"/>)"},
        {"no namespace",
         R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="TrueTrigger"/>)"},
        {"an unknown type", Root("CountdownTrigger", "")},
        {"an unknown nested type",
         Root("OrTrigger", R"(<m_triggers><BaseTrigger i:type="CountdownTrigger"/></m_triggers>)")},
        {"an unknown form", Root("EnemiesDefeatedAsAlienTrigger", "<m_alien>GOBLIN</m_alien>")},
        {"a malformed count", Root("ComboTrigger", "<m_targetComboValue>five</m_targetComboValue>")},
        {"empty text", ""},
        {"malformed XML", kOpen + "TrueTrigger" + kNs},
    };
    for (const auto& [what, xml] : cases) {
        SCOPED_TRACE(what);
        world.Logs().Clear();
        // The raw pointer is kept for comparison while the unique_ptr owns the object. Checking
        // identity, not just the type, shows that the slot was not refilled with an equal trigger.
        auto* kept = new FalseTrigger();
        std::unique_ptr<BaseTrigger> trigger(kept);
        EXPECT_FALSE(TriggerXml::TryRead(xml, trigger));
        EXPECT_EQ(trigger.get(), kept) << "a failed read leaves the slot alone";
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
    }
}

TEST_F(TriggerXmlTest, AClassOutsideTheKnownKindsIsNotWritten) {
    // Overrides nothing, so it answers Type() just as a TrueTrigger does. Its refusal therefore
    // has to rest on the actual class, not on the type value.
    struct LocalTrigger : TrueTrigger {};
    LocalTrigger local;
    std::string xml = "unchanged";
    EXPECT_FALSE(TriggerXml::TryWrite(&local, xml));
    EXPECT_EQ(xml, "unchanged");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 1u);

    std::vector<std::unique_ptr<BaseTrigger>> children;
    children.push_back(std::make_unique<LocalTrigger>());
    // A refused child makes the whole write fail, and the output keeps its old text instead of
    // receiving the part written before the child.
    OrTrigger nested(std::move(children));
    EXPECT_FALSE(TriggerXml::TryWrite(&nested, xml));
    EXPECT_EQ(xml, "unchanged");
}

// Infinity and NaN are legal stored values, so formatting them as times has to yield a fixed text,
// and a NaN elapsed time must not count as having reached the duration.
TEST_F(TriggerXmlTest, StoredTimesThatAreNotFiniteStillGiveTexts) {
    auto trigger =
        Read(Root("TimedTrigger", "<m_duration>INF</m_duration><m_elapsedTime>NaN</m_elapsedTime>"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetGoalAsString(), "48:05");
    EXPECT_EQ(trigger->GetProgressAsString(), "00:00");
    EXPECT_FALSE(trigger->IsSatisfied());
}

}  // namespace
