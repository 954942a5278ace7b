// Sphere casts against a populated level: one cast per iteration from the player at the origin,
// fanned round the horizon, against 200 colliders (half of them enemies with a kinematic body on the
// root and the collider on a child, half static boxes and spheres). With nothing moved between casts,
// and with 10 or all 100 enemies moved by game code before each cast (the sync cost); and one fixed
// step of that scene.
// Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

constexpr int kColliders = 200;
constexpr int kCasts = 100;
constexpr int kEnemyLayer = 8;

struct Level {
    engine::World world;
    std::vector<engine::SceneObject*> enemies;

    Level() {
        engine::Rng rng(7);
        for (int i = 0; i < kColliders; ++i) {
            const float angle = rng.Range(0.0f, 6.2831853f);
            const float distance = rng.Range(8.0f, 35.0f);
            const engine::Vector3 at(std::cos(angle) * distance, rng.Range(-1.0f, 3.0f),
                                     std::sin(angle) * distance);
            engine::SceneObject& o = world.CreateObject("collider", nullptr, false);
            o.GetTransform().SetPosition(at);
            if (i % 2 == 0) {
                o.SetLayer(kEnemyLayer);
                auto& rb = o.AddComponent<engine::Rigidbody>();
                rb.isKinematic = true;
                engine::SceneObject& hitbox = world.CreateObject("hitbox", &o.GetTransform());
                hitbox.SetLayer(kEnemyLayer);
                hitbox.AddComponent<engine::CapsuleCollider>().radius = 0.6f;
                enemies.push_back(&o);
            } else if (i % 4 == 1) {
                o.AddComponent<engine::BoxCollider>().size = engine::Vector3(2.0f, 3.0f, 1.0f);
            } else {
                o.AddComponent<engine::SphereCollider>().radius = 1.0f;
            }
            o.SetActive(true);
        }
        engine::PhysicsWorld::Get(world).SyncTransforms();
    }
};

// One cast per iteration, the direction turning round the horizon from one to the next.
struct CastFan {
    int next = 0;
    bool Cast(std::uint32_t mask) {
        const float a = 6.2831853f * static_cast<float>(next++ % kCasts) / kCasts;
        engine::RaycastHit hit;
        return engine::Physics::SphereCast(engine::Vector3(0.0f), 1.0f,
                                           engine::Vector3(std::cos(a), 0.05f, std::sin(a)), hit, 1000.0f,
                                           mask);
    }
};

// Nothing moved since the last query: the cast should cost the Bullet query and little else.
void BM_SphereCastNothingMoved(benchmark::State& state) {
    Level level;
    CastFan fan;
    for (auto _ : state) benchmark::DoNotOptimize(fan.Cast(engine::kDefaultRaycastLayers));
}

void BM_SphereCastNothingMovedEnemyMask(benchmark::State& state) {
    Level level;
    CastFan fan;
    for (auto _ : state) benchmark::DoNotOptimize(fan.Cast(1u << kEnemyLayer));
}

// `moved` enemies (of 100) step a little before each cast, as game code moves them between queries.
void SphereCastAfterMoving(benchmark::State& state, std::size_t moved) {
    Level level;
    CastFan fan;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        for (std::size_t i = 0; i < moved; ++i) {
            engine::Transform& tr = level.enemies[i]->GetTransform();
            tr.SetPosition(tr.Position() + engine::Vector3(std::sin(t) * 0.01f, 0.0f, 0.0f));
        }
        benchmark::DoNotOptimize(fan.Cast(engine::kDefaultRaycastLayers));
    }
}
void BM_SphereCastAfterMoving10(benchmark::State& state) {
    SphereCastAfterMoving(state, 10);
}
void BM_SphereCastAfterMoving100(benchmark::State& state) {
    SphereCastAfterMoving(state, 100);
}

// The moves alone, to tell the sync cost apart from the cost of moving.
void BM_Moving100Only(benchmark::State& state) {
    Level level;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        for (engine::SceneObject* e : level.enemies) {
            engine::Transform& tr = e->GetTransform();
            tr.SetPosition(tr.Position() + engine::Vector3(std::sin(t) * 0.01f, 0.0f, 0.0f));
        }
        benchmark::ClobberMemory();
    }
}

void BM_FixedStepWith200Colliders(benchmark::State& state) {
    Level level;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get(level.world);
    for (auto _ : state) physics.Step(0.02f);
}

}  // namespace

BENCHMARK(BM_SphereCastNothingMoved);
BENCHMARK(BM_SphereCastNothingMovedEnemyMask);
BENCHMARK(BM_SphereCastAfterMoving10);
BENCHMARK(BM_SphereCastAfterMoving100);
BENCHMARK(BM_Moving100Only);
BENCHMARK(BM_FixedStepWith200Colliders)->Unit(benchmark::kMicrosecond);

BENCH_RATIO_MAIN({
    {"cast after moving 10 / nothing moved", "BM_SphereCastAfterMoving10", "BM_SphereCastNothingMoved"},
    {"cast after moving 100 / nothing moved", "BM_SphereCastAfterMoving100", "BM_SphereCastNothingMoved"},
    {"cast after moving 100 / the moves alone", "BM_SphereCastAfterMoving100", "BM_Moving100Only"},
})
