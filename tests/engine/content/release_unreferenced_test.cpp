/*
 * Checks which loaded content a release drops and when it does so. The fixture puts three level
 * assets and a template into a test world as JSON text, and the tests load them through handles,
 * drop some handles and ask for a release. The request only starts the operation; stepping the
 * world completes it, whether a test polls the operation or a routine awaits it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/content.h"
#include "engine/routine/routine.h"
#include "engine/testing/test_world.h"
#include "tests/engine/content/content_test_types.h"

namespace {

using content_test::Level;
using engine::testing::TestWorld;

// Builds the JSON of one level; LevelFile("A", "Levels/B") gives m_title "A" and an m_next that
// refers to Levels/B, and an empty next leaves m_next out. The arguments are pasted in unescaped,
// so they must not contain quotes or backslashes.
std::string LevelFile(const std::string& title, const std::string& next = "") {
    std::string fields = R"("m_title": ")" + title + R"(")";
    if (!next.empty()) fields += R"(, "m_next": {"asset": ")" + next + R"("})";
    return R"({"type": "Tests.Level", "fields": {)" + fields + "}}";
}

class ReleaseUnreferencedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_test::RegisterContentTestTypes();
        content.AddFile("assets/Levels/A.asset.json", LevelFile("A", "Levels/B"));
        content.AddFile("assets/Levels/B.asset.json", LevelFile("B"));
        content.AddFile("assets/Levels/Kept.asset.json", LevelFile("Kept"));
        content.AddFile("templates/Clown.template.json", R"({"objects": [{"id": 1, "name": "Clown"}]})");
    }

    TestWorld world;
    // Bound from world, so it must stay declared after it.
    engine::Content& content = engine::Content::Get(world);
};

TEST_F(ReleaseUnreferencedTest, ReleasesWhatNoHandleHoldsInTheNextFrame) {
    engine::AssetRef<Level> kept(content.LoadAsset<Level>("Levels/Kept"));
    engine::AssetRef<Level> a(content.LoadAsset<Level>("Levels/A"));  // holds B through m_next
    engine::TemplateRef<> clown(content.LoadTemplate("Clown"));
    // A second, direct handle on B; it has to be reset as well before A is the last holder.
    engine::AssetRef<Level> b(a->m_next.Get());
    ASSERT_TRUE(kept && a && b && clown);
    a.Reset();
    b.Reset();
    clown.Reset();
    Level* keptBefore = kept.Get();

    engine::ReleaseOperation release = content.ReleaseUnreferencedAssets();
    EXPECT_FALSE(release.IsDone());
    world.Step();
    ASSERT_TRUE(release.IsDone());
    // A went, then B (held only by A), and the template; the held asset stays as it is.
    EXPECT_EQ(release.ReleasedCount(), 3u);
    EXPECT_EQ(kept.Get(), keptBefore);

    // Released files load again from their text.
    Level* again = content.LoadAsset<Level>("Levels/A");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_title, "A");
    ASSERT_TRUE(again->m_next);
    EXPECT_EQ(again->m_next->m_title, "B");
}

TEST_F(ReleaseUnreferencedTest, AssetsAddedInCodeStay) {
    auto made = std::make_unique<Level>();
    made->m_title = "made";
    // Ownership moves into the content, so the test keeps a plain pointer, which is no handle and
    // does not hold the asset.
    engine::DataAsset* added = &content.AddAsset("Levels/Made", std::move(made));
    engine::ReleaseOperation release = content.ReleaseUnreferencedAssets();
    world.Step();
    ASSERT_TRUE(release.IsDone());
    EXPECT_EQ(release.ReleasedCount(), 0u);
    EXPECT_EQ(content.LoadAsset("Levels/Made"), added);
}

class ReleaseAwaiter : public engine::Component {
  public:
    bool finished = false;
    engine::Routine Run() {
        engine::Content& content = engine::Content::Get(GetWorld());
        // The routine suspends here until the release is done, so finished stays false until the
        // world steps.
        co_await content.ReleaseUnreferencedAssets();
        content.CollectGarbage();
        finished = true;
    }
};

TEST_F(ReleaseUnreferencedTest, RoutinesAwaitTheRelease) {
    auto& awaiter = world.CreateObject("awaiter").AddComponent<ReleaseAwaiter>();
    awaiter.StartRoutine(awaiter.Run());
    EXPECT_FALSE(awaiter.finished);
    world.Step();
    EXPECT_TRUE(awaiter.finished);
}

}  // namespace
