// Sphere casts against a populated level: 100 casts from the player at the origin, fanned round the
// horizon, against 200 colliders (half of them enemies with a kinematic body on the root and the
// collider on a child, half static boxes and spheres). Also the same with every enemy moved by game
// code before the casts (the sync cost), and one fixed step of that scene.
// Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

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
            const engine::Vector3 at(std::cos(angle) * distance, rng.Range(-1.0f, 3.0f), std::sin(angle) * distance);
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

    // 100 casts fanned round the horizon; returns the number of hits.
    int Casts(std::uint32_t mask) {
        int hits = 0;
        engine::RaycastHit hit;
        for (int i = 0; i < kCasts; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kCasts;
            const engine::Vector3 dir(std::cos(a), 0.05f, std::sin(a));
            if (engine::Physics::SphereCast(engine::Vector3(0.0f), 1.0f, dir, hit, 1000.0f, mask)) ++hits;
        }
        return hits;
    }
};

void BM_SphereCast100Against200(benchmark::State& state) {
    Level level;
    int hits = 0;
    for (auto _ : state) {
        hits = level.Casts(engine::kDefaultRaycastLayers);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kCasts);
}

void BM_SphereCast100Against200EnemyMask(benchmark::State& state) {
    Level level;
    int hits = 0;
    for (auto _ : state) {
        hits = level.Casts(1u << kEnemyLayer);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kCasts);
}

// Every enemy moves a little before the casts, as they do each frame in a level.
void BM_Move100ThenSphereCast100(benchmark::State& state) {
    Level level;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        for (engine::SceneObject* e : level.enemies) {
            engine::Transform& tr = e->GetTransform();
            tr.SetPosition(tr.Position() + engine::Vector3(std::sin(t) * 0.01f, 0.0f, 0.0f));
        }
        benchmark::DoNotOptimize(level.Casts(engine::kDefaultRaycastLayers));
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}

void BM_FixedStepWith200Colliders(benchmark::State& state) {
    Level level;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get(level.world);
    for (auto _ : state) physics.Step(0.02f);
}

}  // namespace

BENCHMARK(BM_SphereCast100Against200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCast100Against200EnemyMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Move100ThenSphereCast100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStepWith200Colliders)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
