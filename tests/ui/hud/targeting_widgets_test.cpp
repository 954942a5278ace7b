/*
 * Checks the HUD parts that follow enemies: off-screen arrows, the reticle, the radar and the boss
 * health bar. Arrow placement is tested first as plain arithmetic, and the rest runs in a scene
 * with a wave manager and, except for the boss bar, a player carrying the camera, target finder
 * and device. Radar and arrows learn of enemies through the shared tracker, so they must be active
 * and stepped before an enemy is registered. The boss bar instead follows the object pool,
 * appearing when a boss is spawned and leaving when it is despawned. Each fixture builds its
 * widgets on top of the common set-up, whose SetUp has to run first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content.h"
#include "engine/device/screen.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "gameplay/targeting/damage_falloff.h"
#include "gameplay/targeting/find_target_in_reticle.h"
#include "tests/ui/hud/hud_fixture.h"
#include "ui/hud/boss_health_bar.h"
#include "ui/hud/indicator_arrows.h"
#include "ui/hud/minimap.h"
#include "ui/hud/reticle_widgets.h"

namespace {

using namespace hud_test;
using namespace Zorbel::UI::HUD;
using Zorbel::Gameplay::EntityType;

// Must equal the resolution passed to Screen::SetResolution in the scene tests; the expected arrow
// positions are written out for this size.
constexpr float kW = 1920.0f;
constexpr float kH = 1080.0f;
// MakeEnemy puts enemies on this layer and the finder's mask is the single bit 1 << 9. If the two
// differed, the reticle would find no target.
constexpr int kEnemyLayer = 9;

// ---- Arrow placement

TEST(IndicatorArrowPlacement, LandsOnTheBorderEdgeTowardsThePoint) {
    // The angle from the screen centre to the top-right corner: atan(540 / 960) is about 29.36
    // degrees. It is where the right edge ends and the top edge begins, so the corner rows of the
    // table depend on it.
    const float k = std::atan2(540.0f, 960.0f) * 57.29578f;
    // Edges are numbered 0 right, 1 top, 2 left and 3 bottom. Angles are in degrees,
    // counterclockwise from the right, and stay within 0 to 360.
    struct Case {
        const char* name;
        engine::Vector3 point;
        int edge;
        engine::Vector2 at;
        float angle;
    };
    // Take (1460, 1040): it lies (500, 500) from the centre, so its angle is 45, past the corner
    // angle of 29.36, and it belongs to the top edge. That edge is 540 above the centre, and at 45
    // degrees x moves by the same 540, giving (1500, 1080). A negative z means behind the camera,
    // where the offset is reversed: (1500, 540, -5) is 540 to the right, becomes 540 to the left
    // and ends on edge 2. Each exact corner must go to one edge only, hence the two corner rows.
    const Case cases[] = {
        {"straight up", {960, 2000, 5}, 1, {960, 1080}, 90.0f},
        {"exact top-right corner angle goes to the top", {1920, 1080, 5}, 1, {1920, 1080}, k},
        {"exact bottom-right corner angle goes to the right", {1920, 0, 5}, 0, {1920, 0}, 360.0f - k},
        {"to the right", {3000, 540, 5}, 0, {1920, 540}, 0.0f},
        {"up and right past the corner angle", {1460, 1040, 5}, 1, {1500, 1080}, 45.0f},
        {"to the left", {-500, 540, 5}, 2, {0, 540}, 180.0f},
        {"below", {960, -100, 5}, 3, {960, 0}, 270.0f},
        {"inside the screen still goes to the border", {1160, 540, 5}, 0, {1920, 540}, 0.0f},
        {"behind the camera is mirrored to its own side", {1500, 540, -5}, 2, {0, 540}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowPlacement placement;
        ASSERT_TRUE(TryPlaceIndicatorArrow(kW, kH, c.point, placement));
        EXPECT_EQ(placement.edge, c.edge);
        // Positions are allowed 0.05 of a pixel because they come from float trigonometry. The z
        // must be exactly 0 although the input points have a depth of 5 or -5.
        EXPECT_NEAR(placement.position.x, c.at.x, 0.05f);
        EXPECT_NEAR(placement.position.y, c.at.y, 0.05f);
        EXPECT_FLOAT_EQ(placement.position.z, 0.0f);
        EXPECT_NEAR(placement.angle, c.angle, 1e-3f);
    }
}

TEST(IndicatorArrowPlacement, APointAtTheCentreGivesNoPlacement) {
    ArrowPlacement placement;
    // Filled with values beforehand to show that a failed call leaves the output alone. A point on
    // the centre has no direction, so no edge can be chosen, whether it is in front or behind.
    placement.position = {1, 2, 3};
    EXPECT_FALSE(TryPlaceIndicatorArrow(kW, kH, {960, 540, 5}, placement));
    EXPECT_FALSE(TryPlaceIndicatorArrow(kW, kH, {960, 540, -5}, placement));
    EXPECT_FLOAT_EQ(placement.position.x, 1.0f);
}

// ---- Scene tests: the player (camera, finder, device), the wave manager and enemies

class TargetingWidgetsTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        // Created before any widget or player, since the derived fixtures call this SetUp first.
        // The tracker on it is the one that the tests register enemies with.
        auto& manager = world.CreateObject("wave manager");
        manager.SetTag("WaveManager");
        tracker = &manager.AddComponent<Zorbel::Waves::EnemyTracker>();
    }

    // Call this at most once per test and before using player, finder or device. JARN is added
    // first, so a player made without arguments still has a form. The object is completed while
    // inactive and activated last; it is never moved here, so the camera stays at the origin with
    // positive z ahead of it.
    void MakeCameraPlayer(std::vector<AlienFormType> aliens = {}) {
        player = &world.CreateObject("Player", nullptr, false);
        player->SetTag("MainCamera");
        player->AddComponent<engine::Camera>();
        finder = &player->AddComponent<Zorbel::Gameplay::FindTargetInReticle>();
        finder->m_mask = 1u << kEnemyLayer;
        device = &player->AddComponent<Zorbel::Gameplay::Prismex>();
        AddForm(AlienFormType::JARN);
        for (AlienFormType type : aliens) AddForm(type);
        player->SetActive(true);
    }

    // The enemy gets what the finder and the widgets look for: the layer, a collider of radius 1,
    // a type and a health stat. HEALTH is stored before Health is added and before activation, so
    // the stat exists when Health needs it. It runs from 0 to 100 and starts full, so a value of
    // 50 is a fraction of 0.5.
    engine::SceneObject& MakeEnemy(const engine::Vector3& position,
                                   EntityType type = EntityType::MELEE_CLOWN) {
        auto& enemy = world.CreateObject("enemy", nullptr, false);
        enemy.SetLayer(kEnemyLayer);
        enemy.GetTransform().SetPosition(position);
        enemy.AddComponent<engine::SphereCollider>().radius = 1.0f;
        enemy.AddComponent<Zorbel::Gameplay::EntityInfo>().m_type = type;
        enemy.AddComponent<Zorbel::Gameplay::CharacterStats>().SetStat(
            "HEALTH", std::make_shared<Zorbel::Gameplay::Stat>(100.0f, 0.0f, 100.0f));
        enemy.AddComponent<Zorbel::Gameplay::Health>();
        enemy.SetActive(true);
        return enemy;
    }

    // Needs an object with a Health component whose stat is present, as both pointers are used
    // unchecked. It serves spawned bosses as well as plain enemies.
    static Zorbel::Gameplay::Stat& HealthOfEnemy(engine::SceneObject& enemy) {
        return *enemy.GetComponent<Zorbel::Gameplay::Health>()->Stat();
    }

    // Takes the objects as a JSON array and wraps them in the outer object. The path must keep
    // this pattern, because LoadTemplate is given only the bare name. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    engine::Template* AddTemplate(const std::string& name, const std::string& objects) {
        auto& content = engine::Content::Get(world);
        content.AddFile("templates/" + name + ".template.json", R"({"objects": )" + objects + "}");
        engine::Template* templ = content.LoadTemplate(name);
        EXPECT_NE(templ, nullptr) << name;
        return templ;
    }

    // Neither pointer owns anything; the components belong to their scene objects. The tracker is
    // set by SetUp, while the finder stays null until MakeCameraPlayer has run.
    Zorbel::Waves::EnemyTracker* tracker = nullptr;
    Zorbel::Gameplay::FindTargetInReticle* finder = nullptr;
};

// ---- Reticle

class ReticleTest : public TargetingWidgetsTest {
  protected:
    void SetUp() override {
        TargetingWidgetsTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::AnimatorController::TryFromText(
            R"({"parameters": [{"name": "IsEnemyInReticle", "type": "bool"}], "defaultState": "Idle",
                "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
            controller, error))
            << error;
        MakeCameraPlayer({AlienFormType::QUADFIST});
        // Only the QUADFIST form gets a falloff. JARN has none, and the human-form test depends on
        // that difference. The curve is a constant 1 at first, so distance plays no part until a
        // test replaces it.
        falloff = &forms[AlienFormType::QUADFIST]->AddComponent<Zorbel::Gameplay::DamageFalloff>();
        falloff->m_findTargetInReticle.Reset(finder);
        falloff->m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

        auto& object = MakeElement("reticle");
        image = &object.AddComponent<engine::Image>();
        object.AddComponent<engine::Animator>().SetController(&controller);
        animator = object.GetComponent<engine::Animator>();
        object.AddComponent<ManageReticleAnimator>();
        colour = &object.AddComponent<SetReticleColor>();
        colour->m_reticleImage.Reset(image);
        // Red at 0 and green at 1 make health readable from the image colour. Gray lies outside
        // this gradient, so it can only mean that the reticle has no valid target.
        colour->m_enemyHealthGradient.SetKeys({{engine::Color::Red(), 0.0f}, {engine::Color::Green(), 1.0f}},
                                              {});
        colour->m_emptyReticleColor = engine::Color::Gray();
        object.SetActive(true);
    }

    // Reads the animator's own bool rather than anything in the widget, so it shows what actually
    // reached the animation.
    bool Flag() const { return animator->GetBool("IsEnemyInReticle"); }

    // Kept as a member because SetUp gives its address to the animator, and the animator goes on
    // using it after SetUp has returned.
    engine::AnimatorController controller;
    Zorbel::Gameplay::DamageFalloff* falloff = nullptr;
    engine::Image* image = nullptr;
    engine::Animator* animator = nullptr;
    SetReticleColor* colour = nullptr;
};

TEST_F(ReticleTest, TargetInRangeShowsItsHealthAndAWeakFalloffClearsIt) {
    auto& enemy = MakeEnemy({0, 0, 15});
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    world.StepFrames(2);
    ASSERT_EQ(finder->Target(), &enemy);
    EXPECT_TRUE(Flag());
    EXPECT_EQ(image->color, engine::Color::Green());

    // Half of 100 gives 0.5, so the colour must be whatever the gradient returns there. The enemy
    // hasn't moved, which leaves health as the only reason for the change.
    HealthOfEnemy(enemy).SetValue(50.0f);
    world.Step();
    EXPECT_EQ(image->color, colour->m_enemyHealthGradient.Evaluate(0.5f));

    // The enemy is still straight ahead, but a falloff of 0.05 counts as out of range. The flag
    // and the colour must then clear together, as if there were no target.
    falloff->m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.05f);
    world.Step();
    EXPECT_FALSE(Flag());
    EXPECT_EQ(image->color, engine::Color::Gray());
}

TEST_F(ReticleTest, HumanFormFollowsTheTargetWithoutALatch) {
    auto& enemy = MakeEnemy({0, 0, 15});
    world.StepFrames(2);
    EXPECT_TRUE(Flag());
    // At 40 to the side and 15 ahead the enemy is about 69 degrees off the view axis, so the
    // finder loses it. The current form has no falloff, so the flag must follow the target
    // directly.
    enemy.GetTransform().SetPosition({40, 0, 15});
    world.StepFrames(2);
    ASSERT_EQ(finder->Target(), nullptr);
    EXPECT_FALSE(Flag());
    EXPECT_EQ(image->color, engine::Color::Gray());
}

TEST_F(ReticleTest, WithAFalloffTheFlagHoldsUntilTheFalloffClearsIt) {
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    auto& enemy = MakeEnemy({0, 0, 15});
    world.StepFrames(2);
    ASSERT_TRUE(Flag());
    enemy.GetTransform().SetPosition({40, 0, 15});
    world.StepFrames(2);
    // No target: the falloff reads 0, which is out of range.
    EXPECT_FALSE(Flag());
}

// ---- Radar

class RadarTest : public TargetingWidgetsTest {
  protected:
    void SetUp() override {
        TargetingWidgetsTest::SetUp();
        MakeCameraPlayer();
        // The ref numbers point at ids inside the template, so the colour widget's image is
        // component 2 of the same dot. The gradient again runs from red at 0 to green at 1.
        dotTemplate = AddTemplate("Dot", R"([{"id": 1, "name": "Dot", "components": [
            {"id": 2, "type": "engine.Image"},
            {"id": 3, "type": "Zorbel.UI.HUD.PositionRelativeTo"},
            {"id": 4, "type": "Zorbel.UI.HUD.SetMinimapColor", "fields": {"m_minimapImage": {"ref": 2},
              "m_enemyHealthGradient": {"colorKeys": [{"color": {"r": 1, "g": 0, "b": 0, "a": 1}, "time": 0},
                                                      {"color": {"r": 0, "g": 1, "b": 0, "a": 1}, "time": 1}]}}}]}])");
        // The area is 200 by 200, so its edge is 100 from the centre. The outermost ring, 3, lies
        // there, and each ring inwards is a third of 100 closer to the centre.
        auto& area = MakeElement("radar", {300, 300}, {200, 200});
        auto& areaRect = *area.GetComponent<engine::RectTransform>();
        area.SetActive(true);
        cone = &MakeElement("cone");
        cone->AddComponent<RotateTo>();
        cone->SetActive(true);
        auto& object = world.CreateObject("minimap", nullptr, false);
        radar = &object.AddComponent<Minimap>();
        radar->m_enemyTemplate.Reset(dotTemplate);
        radar->m_enemiesRadarTransform.Reset(&areaRect);
        radar->m_playerRadar.Reset(cone);
        object.SetActive(true);
        // Lets the minimap start before a test registers an enemy, so that it is there to receive
        // the tracker's report.
        world.Step();
    }

    // Every grid enemy stands at the same world position. A dot that ends up in the right place
    // must therefore have used the lane and theta, not the transform.
    engine::SceneObject& MakeGridEnemy(float lane, float theta) {
        auto& enemy = MakeEnemy({0, 0, 20});
        enemy.AddComponent<EnemyPositioning>().SetPositionFrom(0.0f, lane, theta);
        return enemy;
    }

    engine::Template* dotTemplate = nullptr;
    engine::SceneObject* cone = nullptr;
    Minimap* radar = nullptr;
};

TEST_F(RadarTest, DotsSitWhereTheirEnemiesStandOnTheRingGrid) {
    struct Case {
        const char* name;
        float lane;
        float theta;
        engine::Vector2 at;
    };
    const float third = 100.0f / 3.0f;
    // 157 - 90 and 90 - 23 are both 67, so the two slanted rows lie equally far to either side of
    // straight ahead, which is 90. Ring 1 at 157 gives about (30.7, 13.0) and ring 2 at 23 about
    // (-61.4, 26.0).
    const float rad = 67.0f * 0.017453292f;
    for (const Case& c : {Case{"ring 3 straight ahead is on the top edge", 3, 90, {0, 100}},
                          Case{"ring 1 at 157 is a third out, to the right",
                               1,
                               157,
                               {third * std::sin(rad), third * std::cos(rad)}},
                          Case{"ring 2 at 23 is to the left",
                               2,
                               23,
                               {-2 * third * std::sin(rad), 2 * third * std::cos(rad)}}}) {
        SCOPED_TRACE(c.name);
        auto& enemy = MakeGridEnemy(c.lane, c.theta);
        tracker->Register(&enemy);
        // The dot exists as soon as Register returns, but it is placed only by the following step.
        // Enemies of earlier rows stay registered, so each dot is looked up by its own enemy.
        engine::SceneObject* dot = radar->DotOf(enemy);
        ASSERT_NE(dot, nullptr);
        world.Step();
        const engine::Vector3 p = dot->GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y, c.at.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
}

TEST_F(RadarTest, ADotFollowsItsEnemysHealthAndGoesWithIt) {
    auto& enemy = MakeGridEnemy(2, 90);
    tracker->Register(&enemy);
    // Reporting the same enemy again must not create a second dot, which would be left behind on
    // the radar when the enemy is removed.
    tracker->OnEnemyAdded().Invoke(&enemy);  // a second report of the same enemy
    engine::SceneObject* dot = radar->DotOf(enemy);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(world.FindObjectsOfType<PositionRelativeTo>().size(), 1u);
    world.Step();
    auto* dotImage = dot->GetComponent<engine::Image>();
    EXPECT_EQ(dotImage->color, engine::Color::Green());
    // No step follows: the dot must change colour from the stat's change itself, not from a later
    // update.
    HealthOfEnemy(enemy).SetValue(0.0f);
    EXPECT_EQ(dotImage->color, engine::Color::Red());

    tracker->Remove(&enemy);
    // The link to the enemy is cut at once, while the dot object itself is gone only after the
    // next step. The order of these checks follows that delay.
    EXPECT_EQ(radar->DotOf(enemy), nullptr);
    world.Step();
    EXPECT_TRUE(world.FindObjectsOfType<PositionRelativeTo>().empty());
}

TEST_F(RadarTest, ConeTurnsAgainstThePlayersHeading) {
    player->GetTransform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    world.Step();
    // The cone turns about z by the opposite of the player's heading, and the angle is read within
    // 0 to 360: 360 - 90 = 270 and 360 - 300 = 60.
    EXPECT_NEAR(cone->GetTransform().LocalEulerAngles().z, 270.0f, 1e-2f);
    player->GetTransform().SetRotation(engine::Euler(0.0f, 300.0f, 0.0f));
    world.Step();
    EXPECT_NEAR(cone->GetTransform().LocalEulerAngles().z, 60.0f, 1e-2f);
}

// ---- Arrows in the scene

class ArrowsTest : public TargetingWidgetsTest {
  protected:
    void SetUp() override {
        TargetingWidgetsTest::SetUp();
        MakeCameraPlayer();
        // The visibility widget refers to component 2, the image, so hiding an arrow disables its
        // image and leaves the arrow object in place. That's why the tests read Enabled() on the
        // image.
        arrowTemplate = AddTemplate("Arrow", R"([{"id": 1, "name": "Arrow", "components": [
            {"id": 2, "type": "engine.Image"},
            {"id": 3, "type": "Zorbel.UI.HUD.SetIndicatorArrowVisibility", "fields": {"m_behaviour": {"ref": 2}}},
            {"id": 4, "type": "Zorbel.UI.HUD.SetIndicatorArrowPosition"}]}])");
        auto& object = world.CreateObject("arrows", nullptr, false);
        arrows = &object.AddComponent<ManageIndicatorArrows>();
        // All the slots share one template, since the tests look only at whether an enemy has an
        // arrow and where it is. The number of slots is left at its default, which the first arrow
        // test checks.
        for (auto& slot : arrows->m_indicatorArrowTemplates) slot.Reset(arrowTemplate);
        arrows->m_indicatorArrowParentTransform.Reset(&Canvas().GetTransform());
        object.SetActive(true);
        world.Step();
    }

    engine::Template* arrowTemplate = nullptr;
    ManageIndicatorArrows* arrows = nullptr;
};

TEST_F(ArrowsTest, DefaultTablesLeaveTheLastKindWithoutAnArrow) {
    // Types and templates are matched by index. With 15 types and 14 templates the last type,
    // KRAVOTH at index 14, has no template and so gets no arrow. The other enemy shows that
    // registration itself works.
    ASSERT_EQ(arrows->m_enemyTypes.size(), 15u);
    ASSERT_EQ(arrows->m_indicatorArrowTemplates.size(), 14u);
    EXPECT_EQ(arrows->m_enemyTypes.back(), EntityType::KRAVOTH);
    auto& boss = MakeEnemy({0, 0, 20}, EntityType::KRAVOTH);
    auto& bee = MakeEnemy({0, 0, 20}, EntityType::DAMAGE_BOOST_BOT);
    tracker->Register(&boss);
    tracker->Register(&bee);
    EXPECT_EQ(arrows->ArrowOf(boss), nullptr);
    EXPECT_NE(arrows->ArrowOf(bee), nullptr);
}

TEST_F(ArrowsTest, OneArrowPerEnemyShownOnlyWhileItIsOffScreen) {
    auto& ahead = MakeEnemy({0, 0, 20});
    tracker->Register(&ahead);
    // A repeated report for a known enemy must keep the single arrow, which the count of position
    // widgets checks.
    tracker->OnEnemyAdded().Invoke(&ahead);
    engine::SceneObject* arrow = arrows->ArrowOf(ahead);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(world.FindObjectsOfType<SetIndicatorArrowPosition>().size(), 1u);
    world.Step();
    // The enemy is in view, so the arrow is hidden but not removed; the same object is used again
    // when the enemy leaves the screen.
    EXPECT_FALSE(arrow->GetComponent<engine::Image>()->Enabled());

    // Far to the right: the arrow shows on the right edge, at the height of the screen centre.
    ahead.GetTransform().SetPosition({200, 0, 20});
    world.Step();
    EXPECT_TRUE(arrow->GetComponent<engine::Image>()->Enabled());
    EXPECT_NEAR(arrow->GetTransform().Position().x, 1920.0f, 0.05f);
    EXPECT_NEAR(arrow->GetTransform().Position().y, 540.0f, 0.05f);

    // Behind the camera and to the right: off screen, and its arrow stays on the right.
    ahead.GetTransform().SetPosition({5, 0, -20});
    world.Step();
    EXPECT_TRUE(arrow->GetComponent<engine::Image>()->Enabled());
    EXPECT_NEAR(arrow->GetTransform().Position().x, 1920.0f, 0.05f);
    EXPECT_NEAR(arrow->GetTransform().EulerAngles().z, 0.0f, 1e-2f);

    tracker->Remove(&ahead);
    EXPECT_EQ(arrows->ArrowOf(ahead), nullptr);
    world.Step();
    EXPECT_TRUE(world.FindObjectsOfType<SetIndicatorArrowPosition>().empty());
}

// ---- Boss bar

class BossBarTest : public TargetingWidgetsTest {
  protected:
    void SetUp() override {
        TargetingWidgetsTest::SetUp();
        // One root with two children: the parts component on the root links to the bar (3), the
        // name text (12) and the icon image (22). These numbers must stay in step with the ids if
        // the template is edited.
        barTemplate = AddTemplate("BossBar", R"([
            {"id": 1, "name": "BossBar", "components": [
              {"id": 2, "type": "engine.Image"},
              {"id": 3, "type": "Zorbel.UI.HUD.BossHealthBar"},
              {"id": 4, "type": "Zorbel.UI.HUD.BossHealthBarComponents",
               "fields": {"m_healthBar": {"ref": 3}, "m_bossName": {"ref": 12}, "m_icon": {"ref": 22}}}]},
            {"id": 10, "name": "Name", "parent": 1, "components": [{"id": 12, "type": "engine.Text"}]},
            {"id": 20, "name": "Icon", "parent": 1, "components": [{"id": 22, "type": "engine.Image"}]}])");
        icons[0] = NewSprite();
        icons[1] = NewSprite();
    }

    // Kept out of SetUp so that a test can spawn a boss while there is no place for the bar. The
    // tag is set before activation.
    void MakePlace() {
        place = &MakeElement("boss bar place", {960, 1000});
        place->SetTag("BossHealthBar");
        place->SetActive(true);
    }

    // A boss kept inactive as the pool's template.
    engine::SceneObject& MakeBossTemplate(const std::string& name, EntityType type) {
        auto& boss = world.CreateObject(name, nullptr, false);
        boss.AddComponent<Zorbel::Gameplay::EntityInfo>().m_type = type;
        boss.AddComponent<Zorbel::Gameplay::CharacterStats>().SetStat(
            "HEALTH", std::make_shared<Zorbel::Gameplay::Stat>(200.0f, 0.0f, 200.0f));
        auto& health = boss.AddComponent<Zorbel::Gameplay::Health>();
        // The copies made by the pool start from these fields. m_health points at the template's
        // own Health here, yet a spawned boss's bar has to follow the health of that boss. With
        // only two icons, the third boss type, KRAVOTH, finds none. Health runs to 200, so a value
        // of 50 fills a quarter of the bar.
        auto& setup = boss.AddComponent<SetupBossHealthBar>();
        setup.m_healthBarTemplate.Reset(barTemplate);
        setup.m_name = name;
        setup.m_health.Reset(&health);
        setup.m_icons = {icons[0], icons[1]};
        return boss;
    }

    engine::SceneObject& Spawn(engine::SceneObject& templ) {
        engine::SceneObject* boss =
            engine::ObjectPool::Get(world).Spawn(templ, {0, 0, 20}, engine::Identity());
        EXPECT_NE(boss, nullptr);
        return *boss;
    }

    // Reads the image on the bar's root, which shows the health; the icon is a separate image on a
    // child object.
    static float Fill(engine::SceneObject& bar) { return bar.GetComponent<engine::Image>()->fillAmount(); }

    engine::Template* barTemplate = nullptr;
    engine::SceneObject* place = nullptr;
    engine::Sprite* icons[2] = {};
};

TEST_F(BossBarTest, TwoBossesInARowShareThePooledBar) {
    MakePlace();
    auto& grinmawTemplate = MakeBossTemplate("Grinmaw", EntityType::GRINMAW);
    auto& queenTemplate = MakeBossTemplate("Hive Queen", EntityType::HIVE_QUEEN);
    auto& pool = engine::ObjectPool::Get(world);

    auto& grinmaw = Spawn(grinmawTemplate);
    // The bar must be there as soon as Spawn returns, without a world step.
    engine::SceneObject* bar = grinmaw.GetComponent<SetupBossHealthBar>()->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTransform().Parent(), &place->GetTransform());
    auto* parts = bar->GetComponent<BossHealthBarComponents>();
    EXPECT_EQ(parts->BossName()->text, "Grinmaw");
    EXPECT_EQ(parts->BossIcon()->sprite.Get(), icons[0]);
    EXPECT_FLOAT_EQ(Fill(*bar), 1.0f);
    // The reference is kept on purpose: the test goes on changing this stat after the boss is
    // despawned, to see whether the bar still listens.
    auto& grinmawHealth = HealthOfEnemy(grinmaw);
    grinmawHealth.SetValue(50.0f);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.25f);

    pool.Despawn(grinmaw);
    EXPECT_FALSE(pool.IsSpawned(*bar));
    EXPECT_EQ(grinmaw.GetComponent<SetupBossHealthBar>()->Bar(), nullptr);
    // 150 of 200 would fill the bar to 0.75. It stays at 0.25 because despawning the boss ended
    // the connection, even though the stat itself can still change.
    grinmawHealth.SetValue(150.0f);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.25f) << "a despawned bar stops following its boss";

    auto& queen = Spawn(queenTemplate);
    // The pool hands out the same bar object, so the name, icon and fill left by the first boss
    // all have to be replaced. This is also why the parts pointer taken earlier can still be used.
    EXPECT_EQ(queen.GetComponent<SetupBossHealthBar>()->Bar(), bar);
    EXPECT_EQ(parts->BossName()->text, "Hive Queen");
    EXPECT_EQ(parts->BossIcon()->sprite.Get(), icons[1]);
    EXPECT_FLOAT_EQ(Fill(*bar), 1.0f);
    HealthOfEnemy(queen).SetValue(100.0f);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.5f);
    // 10 of 200 would show as 0.05. The bar must keep the queen's 0.5, because an old connection
    // would let a departed boss overwrite the current one.
    grinmawHealth.SetValue(10.0f);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.5f);
}

TEST_F(BossBarTest, ABossWithoutAPlaceOrAnIconKeepsTheBarAsAuthored) {
    auto& kravothTemplate = MakeBossTemplate("Kravoth", EntityType::KRAVOTH);  // only two icons given
    auto& pool = engine::ObjectPool::Get(world);

    // With no place in the scene the boss still spawns, only without a bar. Its despawn must then
    // not try to return one, and the absence of warnings checks this.
    auto& early = Spawn(kravothTemplate);
    EXPECT_EQ(early.GetComponent<SetupBossHealthBar>()->Bar(), nullptr);
    pool.Despawn(early);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u) << "nothing to give back";

    MakePlace();
    auto& kravoth = Spawn(kravothTemplate);
    engine::SceneObject* bar = kravoth.GetComponent<SetupBossHealthBar>()->Bar();
    ASSERT_NE(bar, nullptr);
    // No icon exists for this type, so the sprite stays empty as in the template, while the name
    // is still filled in.
    EXPECT_EQ(bar->GetComponent<BossHealthBarComponents>()->BossIcon()->sprite.Get(), nullptr);
    EXPECT_EQ(bar->GetComponent<BossHealthBarComponents>()->BossName()->text, "Kravoth");
}

TEST_F(BossBarTest, AStrayDespawnOfAnEarlierBossLeavesTheNextBossItsBar) {
    MakePlace();
    auto& grinmawTemplate = MakeBossTemplate("Grinmaw", EntityType::GRINMAW);
    auto& queenTemplate = MakeBossTemplate("Hive Queen", EntityType::HIVE_QUEEN);
    auto& pool = engine::ObjectPool::Get(world);
    auto& grinmaw = Spawn(grinmawTemplate);
    engine::SceneObject* bar = grinmaw.GetComponent<SetupBossHealthBar>()->Bar();
    pool.Despawn(grinmaw);
    auto& queen = Spawn(queenTemplate);
    ASSERT_EQ(queen.GetComponent<SetupBossHealthBar>()->Bar(), bar);

    // By now the bar belongs to the queen. The first boss gave it up when it was despawned, so a
    // second call has nothing to return. If it still remembered the bar, this would take it away
    // from the queen in the middle of her fight.
    grinmaw.GetComponent<SetupBossHealthBar>()->OnDespawned();
    EXPECT_TRUE(pool.IsSpawned(*bar));
    HealthOfEnemy(queen).SetValue(100.0f);
    EXPECT_FLOAT_EQ(Fill(*bar), 0.5f);
}

}  // namespace
