/*
 * Gives pooled projectiles their launch and motion and turns their contacts into damage. Awake
 * caches references to sibling components; Start, the spawn message and the contact callbacks use
 * them later and do without whatever is missing. Damage travels as a DamageInfo carrying an
 * amount, an element and the projectile's own object as source, and ends in the Health of the
 * object that should suffer it.
 */
#include "gameplay/projectiles/projectiles.h"

#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::Gameplay {

float StatProduct(const StatRef& a, const StatRef& b) {
    return a && b ? a->Value() * b->Value() : 0.0f;
}

void OnProjectileEnter::OnCollisionEnter(const engine::Collision& collision) {
    HitObject(collision.GetSceneObject());
}

void OnProjectileEnter::OnTriggerEnter(engine::Collider& other) {
    HitObject(&other.GetSceneObject());
}

void OnProjectileEnter::HitObject(engine::SceneObject* other) {
    if (!other) return;
    Health* health = other->GetComponent<Health>();
    if (!health) return;
    DamageInfo info;
    info.DamageAmount = m_damage;
    info.DamageType = m_elementalDamageType;
    info.DamageSource.Reset(&GetSceneObject());
    health->ApplyDamage(info);
}

void SetProjectileDamage::Awake() {
    m_characterStats.Reset(GetComponent<CharacterStats>());
    m_onProjectileEnter.Reset(GetComponent<OnProjectileEnter>());
}

// Both stats have to be found, otherwise the damage keeps its earlier value, 0 by default. With 20
// and 1.5 it becomes 30; nothing here recomputes it when a stat changes afterwards.
void SetProjectileDamage::Start() {
    CharacterStats* stats = m_characterStats.Get();
    OnProjectileEnter* projectile = m_onProjectileEnter.Get();
    if (!stats || !projectile) return;
    StatRef ranged, multiplier;
    if (stats->GetStat("RANGED_ATTACK_DAMAGE", ranged) && stats->GetStat("DAMAGE_MULTIPLIER", multiplier))
        projectile->SetDamage(ranged->Value() * multiplier->Value());
}

void SetVelocityOnSpawned::Awake() {
    m_rigidbody.Reset(GetComponent<engine::Rigidbody>());
}

void SetVelocityOnSpawned::OnSpawned() {
    engine::Rigidbody* body = m_rigidbody.Get();
    if (!body) return;
    body->SetVelocity(GetTransform().Forward() * m_speed);
    // A reused body may still hold the spin of its last flight, so it is cleared along with the
    // old velocity.
    body->SetAngularVelocity(engine::Vector3(0.0f, 0.0f, 0.0f));
}

void Projectile::Awake() {
    m_rigidbody.Reset(GetComponent<engine::Rigidbody>());
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!stats) return;
    stats->GetStat("BASIC_ATTACK_DAMAGE", m_basicAttackDamage);
    stats->GetStat("DAMAGE_MULTIPLIER", m_damageMultiplier);
}

void Projectile::OnSpawned() {
    // Turning comes first because Forward() below is read from the turned transform.
    GetTransform().LookAt(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::Rigidbody* body = m_rigidbody.Get();
    if (!body) return;
    body->SetVelocity(GetTransform().Forward() * m_speed);
    body->SetAngularVelocity(engine::Vector3(0.0f, 0.0f, 0.0f));
}

void Projectile::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.GetSceneObject();
    if (other) {
        if (Prismex* device = other->GetComponent<Prismex>()) {
            engine::SceneObject* form = device->CurrentAlienObject();
            if (Health* health = form ? form->GetComponent<Health>() : nullptr) {
                DamageInfo info;
                // The stats are read at the moment of impact, so a change during the flight
                // counts.
                info.DamageAmount = StatProduct(m_basicAttackDamage, m_damageMultiplier);
                info.DamageType = m_elementalDamageType;
                info.DamageSource.Reset(&GetSceneObject());
                health->ApplyDamage(info);
            }
        }
    }
    // Stands outside the checks so that a contact with no device, form or Health also ends the
    // flight.
    engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

void MoveForward::Update() {
    // The step is per frame by design; a paused game holds the projectile where it is.
    if (engine::Time::timeScale() == 0.0f) return;
    engine::Transform& transform = GetTransform();
    // With a speed of 0.1 this covers 6 units per second at 60 frames per second, but 3 at 30.
    transform.SetPosition(transform.Position() + transform.Forward() * m_speed);
}

}  // namespace Zorbel::Gameplay
