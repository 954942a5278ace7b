/*
 * Puts renderer components on objects in a test world, sets their fields and checks what the
 * getters return. The material test follows one shared material through two renderers, from the
 * first request for an instance to the split between them, then watches an instance die with its
 * renderer. Bad indices are judged by the warnings in the world's log as well as by the values
 * read back, so the log is cleared where an exact count matters.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Material;
using engine::Vector3;
using engine::testing::TestWorld;

class RendererTest : public ::testing::Test {
  protected:
    // Puts the component on a new object of its own, so renderers made here do not share a
    // transform. Callers get a reference, which is dead once the component is destroyed.
    template <class R>
    R& Make(const char* name) {
        return world.CreateObject(name).AddComponent<R>();
    }

    TestWorld world;
};

TEST_F(RendererTest, MaterialInstanceIsMadeOnceAndLeavesTheSharedOneAlone) {
    Material shared;
    shared.SetName("Skin");
    shared.SetFloat("_DissolveAmount", 1.0f);
    engine::Texture2D texture(1, 1);
    shared.SetMainTexture(&texture);

    auto& first = Make<engine::MeshRenderer>("first");
    auto& second = Make<engine::MeshRenderer>("second");
    first.sharedMaterial.Reset(&shared);
    second.sharedMaterial.Reset(&shared);

    Material* instance = first.material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, &shared);
    EXPECT_EQ(instance->Name(), "Skin (Instance)");
    EXPECT_TRUE(instance->Path().empty()) << "an instance belongs to no file";
    EXPECT_EQ(instance->GetFloat("_DissolveAmount"), 1.0f) << "starts as a copy";
    EXPECT_EQ(instance->mainTexture(), &texture);

    instance->SetFloat("_DissolveAmount", 0.25f);
    instance->SetMainTextureOffset(engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(first.material(), instance) << "made once";
    EXPECT_EQ(first.sharedMaterial.Get(), instance) << "the renderer uses its instance from then on";
    EXPECT_EQ(shared.GetFloat("_DissolveAmount"), 1.0f);
    EXPECT_EQ(shared.mainTextureOffset(), engine::Vector2(0.0f));

    // Another renderer of the same material still sees the shared one, and gets its own instance.
    EXPECT_EQ(second.sharedMaterial.Get(), &shared);
    EXPECT_NE(second.material(), instance);

    // A renderer without a material gets an empty one; the instance goes with the renderer.
    auto& bare = Make<engine::SpriteRenderer>("bare");
    // The Ref is taken before the renderer goes because it empties when its target is destroyed; a
    // plain pointer would dangle and could not be tested.
    engine::Ref<Material> bareInstance(bare.material());
    ASSERT_TRUE(bareInstance);
    EXPECT_FALSE(bareInstance->HasProperty("_MainTex"));
    engine::DestroyImmediate(&bare);
    EXPECT_FALSE(bareInstance);
}

TEST(MaterialTest, PropertiesUnsetReadZeroAndSetReadBack) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Cutoff"));
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color::Clear());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetFloat("_Cutoff", 0.5f);
    m.SetColor(Color::Red());
    // Setting just the offset is enough for HasProperty to report the property, though no texture
    // was given.
    m.SetTextureOffset("_Detail", engine::Vector2(1.0f, 2.0f));
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    EXPECT_TRUE(m.HasProperty("_Detail"));
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.color(), Color::Red());
    EXPECT_EQ(m.GetTextureOffset("_Detail"), engine::Vector2(1.0f, 2.0f));
    {
        // The inner scope ends the texture's life while the material still refers to it.
        engine::Texture2D gone(1, 1);
        m.SetMainTexture(&gone);
        EXPECT_EQ(m.mainTexture(), &gone);
    }
    EXPECT_EQ(m.mainTexture(), nullptr) << "a destroyed texture reads empty";
}

TEST_F(RendererTest, BlendShapeWeightsAreUnclampedAndBadIndicesIgnored) {
    auto& head = Make<engine::SkinnedMeshRenderer>("Head");
    head.blendShapeCount = 4;
    struct Set {
        int index;
        float weight;
    };
    for (const Set& s : {Set{0, 120.0f}, Set{1, -30.0f}, Set{3, 100.0f}})
        head.SetBlendShapeWeight(s.index, s.weight);
    EXPECT_EQ(head.GetBlendShapeWeight(0), 120.0f);
    EXPECT_EQ(head.GetBlendShapeWeight(1), -30.0f);
    EXPECT_EQ(head.GetBlendShapeWeight(2), 0.0f) << "never set";
    EXPECT_EQ(head.GetBlendShapeWeight(3), 100.0f);
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 0u);

    // With a count of 4 the valid indices are 0 to 3, so 4 is the first one past the end.
    for (int bad : {4, -1, 1000}) {
        SCOPED_TRACE(bad);
        world.Logs().Clear();
        head.SetBlendShapeWeight(bad, 50.0f);
        EXPECT_EQ(head.GetBlendShapeWeight(bad), 0.0f);
        // One warning comes from the set and one from the get, hence two; the Clear above keeps
        // earlier passes out of the count.
        EXPECT_EQ(world.Logs().CountContaining(LogLevel::Warning, "blend shape " + std::to_string(bad)), 2u);
    }
    // Catches a bad index clamped into range, such as 4 landing on 3 or -1 on 0.
    for (int i : {0, 1, 2, 3}) EXPECT_NE(head.GetBlendShapeWeight(i), 50.0f) << i;
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
    auto& renderer = Make<engine::MeshRenderer>("Box");
    renderer.localBounds = engine::Bounds{Vector3(1, 0, 0), Vector3(1, 2, 3)};
    engine::Transform& t = renderer.GetTransform();
    t.SetPosition(Vector3(10, 0, 0));
    t.SetLocalScale(Vector3(2, 1, 1));
    t.SetRotation(engine::Euler(0, 90, 0));  // local +X turns to world -Z, local +Z to world +X
    // The centre (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2) and moves to (10, 0, -2). The
    // extents (1, 2, 3) scale to (2, 2, 3), and the quarter turn swaps x and z to give (3, 2, 2).
    const engine::Bounds b = renderer.bounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, -2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
}

TEST_F(RendererTest, LinePositionsSetInRangeOnly) {
    auto& line = Make<engine::LineRenderer>("Line");
    line.SetPositionCount(2);
    line.SetPosition(0, Vector3(1, 2, 3));
    line.SetPosition(1, Vector3(0, 0, 10));
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(1), Vector3(0, 0, 10));
    // Two points allow indices 0 and 1; writing to 2 warns and does not grow the line.
    line.SetPosition(2, Vector3(9, 9, 9));
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "point 2"));

    const Vector3 three[] = {Vector3(1), Vector3(2), Vector3(3)};
    // The count follows the array, so the line grows from 2 points to 3.
    line.SetPositions(three);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), Vector3(3));
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
}

}  // namespace
