/*
 * Fires pooled projectiles when animation clip events call in, with damage worked out from the
 * form's stats at the moment of the shot. All shots go through SpawnProjectile, which also hands
 * the damage to the projectile. The Attack listeners only store the latest target; Reekwing alone
 * steers by it, while the other shots follow the form's forward axis. RangedAttack and its
 * alternator work as a pair: the hand must be chosen before the spawn point is read. RangedAttack
 * and Pyrant listen only while enabled, Reekwing from Start until OnDestroy.
 */
#include "gameplay/attacks/ranged_attack.h"

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"
#include "gameplay/attacks/melee_attack.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/targeting/aiming.h"

namespace Zorbel::Gameplay {

engine::SceneObject* SpawnProjectile(engine::World& world, engine::Object* projectileTemplate,
                                     const engine::Vector3& position, const engine::Vector3& forward,
                                     float damage) {
    if (!projectileTemplate) return nullptr;
    engine::ObjectPool& pool = engine::ObjectPool::Get(world);
    const engine::Quaternion rotation = engine::LookRotation(forward);
    engine::SceneObject* projectile = nullptr;
    // The template arrives as a plain Object, so its real type picks the Spawn overload; an object
    // of neither type spawns nothing and the caller gets null.
    if (auto* templ = dynamic_cast<engine::Template*>(projectileTemplate))
        projectile = pool.Spawn(*templ, position, rotation);
    else if (auto* object = dynamic_cast<engine::SceneObject*>(projectileTemplate))
        projectile = pool.Spawn(*object, position, rotation);
    if (!projectile) return nullptr;
    // Set on every spawn, since a reused pool object could otherwise keep the damage of an earlier
    // shot. A projectile without OnProjectileEnter is still returned, just without damage set.
    if (auto* contact = projectile->GetComponent<OnProjectileEnter>()) contact->SetDamage(damage);
    return projectile;
}

namespace {

void ReadDamageStats(CharacterStats* stats, const char* damageKey, StatRef& damage, StatRef& multiplier) {
    // Without a stats component both handles stay as they were.
    if (!stats) return;
    stats->GetStat(damageKey, damage);
    stats->GetStat("DAMAGE_MULTIPLIER", multiplier);
}

}  // namespace

// ---- RangedAttack ------------------------------------------------------------------------------

void RangedAttack::Awake() {
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!m_source) m_source.Reset(GetComponent<engine::AudioSource>());
    ReadDamageStats(stats, "RANGED_ATTACK_DAMAGE", m_rangedAttackDamage, m_damageMultiplier);
}

void RangedAttack::OnEnable() {
    Attack* attack = m_attack.Get();
    if (!attack) return;
    attack->OnAttack.AddListener(this, &RangedAttack::OnAttack);
    // OnDisable removes the listener from this recorded Attack, not from m_attack, which may have
    // been reassigned in between.
    m_subscribedTo.Reset(attack);
}

void RangedAttack::OnDisable() {
    if (Attack* attack = m_subscribedTo.Get()) attack->OnAttack.RemoveListener(this, &RangedAttack::OnAttack);
    // Cleared so that, if m_attack is null at the next OnEnable, a later OnDisable does not try to
    // leave an Attack that was never rejoined.
    m_subscribedTo.Reset();
}

engine::Transform* RangedAttack::SpawnPoint() const {
    engine::SceneObject* point = m_spawnPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

void RangedAttack::SetSpawnPoint(engine::Transform* point) {
    // Passing null clears the point, and shots then start from the form's own position.
    m_spawnPoint.Reset(point ? &point->GetSceneObject() : nullptr);
}

void RangedAttack::OnSpawnProjectile(engine::Object* projectileTemplate) {
    // Must run before SpawnPoint is read, or the shot would leave from the hand chosen for the
    // previous one.
    if (auto* alternate = GetComponent<AlternateProjectileSpawn>()) alternate->Alternate();
    const engine::Transform* point = SpawnPoint();
    // Only the position comes from the hand; the direction below is the form's forward, so a
    // hand's rotation during the clip does not turn the shot.
    const engine::Vector3 position = (point ? *point : GetTransform()).Position();
    SpawnProjectile(GetWorld(), projectileTemplate, position, GetTransform().Forward(),
                    StatProduct(m_rangedAttackDamage, m_damageMultiplier));
    // Both lists need clips for either sound to play.
    if (throw_SFX.empty() || throw_VO.empty()) return;
    PlayRandomOneShot(m_source.Get(), throw_SFX, engine::Random::Range(m_lowVolRange, m_highVolRange));
    // The voice plays when the roll does not exceed the chance: at 30, a roll of 30 plays and 31
    // stays silent, while the default of 100 lets every roll pass.
    if (m_VOChance >= static_cast<float>(engine::Random::Range(0, 100)))
        PlayRandomOneShot(m_source.Get(), throw_VO, 1.0f);
}

// ---- AlternateProjectileSpawn ------------------------------------------------------------------

void AlternateProjectileSpawn::Awake() {
    m_rangedAttack.Reset(GetComponent<RangedAttack>());
}

void AlternateProjectileSpawn::Start() {
    // Only points, without switching, so the spawn point is valid before the first shot and that
    // shot still uses the starting hand.
    PointSpawnPoint();
}

void AlternateProjectileSpawn::PointSpawnPoint() {
    RangedAttack* ranged = m_rangedAttack.Get();
    if (!ranged) return;
    engine::SceneObject* hand = (m_useLeft ? m_leftSpawnPoint : m_rightSpawnPoint).Get();
    // An unassigned hand clears the spawn point instead of leaving the other hand in place.
    ranged->SetSpawnPoint(hand ? &hand->GetTransform() : nullptr);
}

void AlternateProjectileSpawn::Alternate() {
    // Point first, then flip: m_useLeft names the hand for the next shot. Starting at true, the
    // first call selects left and leaves false, the second selects right and leaves true.
    PointSpawnPoint();
    m_useLeft = !m_useLeft;
}

void AlternateProjectileSpawn::OnSpawnProjectile(engine::Object*) {
    // With a RangedAttack present, switching here as well would flip twice per event, and every
    // shot would leave from the same hand.
    if (!m_rangedAttack) Alternate();
}

// ---- Pyrant ------------------------------------------------------------------------------------

void Pyrant::Awake() {
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!m_source) m_source.Reset(GetComponent<engine::AudioSource>());
    // Unlike RangedAttack, the fireball scales with the basic attack stat.
    ReadDamageStats(stats, "BASIC_ATTACK_DAMAGE", m_basicAttackDamage, m_damageMultiplier);
}

void Pyrant::OnEnable() {
    Attack* attack = m_attack.Get();
    if (!attack) return;
    attack->OnAttack.AddListener(this, &Pyrant::OnAttack);
    m_subscribedTo.Reset(attack);
}

void Pyrant::OnDisable() {
    if (Attack* attack = m_subscribedTo.Get()) attack->OnAttack.RemoveListener(this, &Pyrant::OnAttack);
    m_subscribedTo.Reset();
}

void Pyrant::LeftHand() {
    // The clip event itself names the hand, so no alternation state is kept.
    FireFrom(m_leftSpawnPoint.Get());
}

void Pyrant::RightHand() {
    FireFrom(m_rightSpawnPoint.Get());
}

void Pyrant::FireFrom(engine::SceneObject* hand) {
    // A missing hand falls back to the form's own position, so the fireball is still fired.
    const engine::Vector3 position = (hand ? hand->GetTransform() : GetTransform()).Position();
    SpawnProjectile(GetWorld(), m_pyrantFireball.Get(), position, GetTransform().Forward(),
                    StatProduct(m_basicAttackDamage, m_damageMultiplier));
    if (throw_SFX.empty() || throw_VO.empty()) return;
    PlayRandomOneShot(m_source.Get(), throw_SFX, engine::Random::Range(m_lowVolRange, m_highVolRange));
    PlayRandomOneShot(m_source.Get(), throw_VO, 1.0f);
}

// ---- Reekwing ----------------------------------------------------------------------------------

void Reekwing::Awake() {
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!m_source) m_source.Reset(GetComponent<engine::AudioSource>());
    ReadDamageStats(stats, "BASIC_ATTACK_DAMAGE", m_basicAttackDamage, m_damageMultiplier);
}

void Reekwing::Start() {
    Attack* attack = m_attack.Get();
    if (!attack) return;
    attack->OnAttack.AddListener(this, &Reekwing::OnAttack);
    // Joined in Start and left in OnDestroy, so the target keeps updating even while this
    // component is disabled.
    m_subscribedTo.Reset(attack);
}

void Reekwing::OnDestroy() {
    if (Attack* attack = m_subscribedTo.Get()) attack->OnAttack.RemoveListener(this, &Reekwing::OnAttack);
}

void Reekwing::OnFireStinkMissile() {
    engine::SceneObject* missile =
        SpawnProjectile(GetWorld(), m_stinkMissile.Get(), GetTransform().Position(), GetTransform().Forward(),
                        StatProduct(m_basicAttackDamage, m_damageMultiplier));
    if (!missileLaunch_SFX.empty())
        PlayRandomOneShot(m_source.Get(), missileLaunch_SFX,
                          engine::Random::Range(m_lowVolRange, m_highVolRange));
    engine::SceneObject* target = m_target.Get();
    // Checked only after launch and sound, so a shot without a target still flies and is heard; it
    // merely gets no homing target.
    if (!missile || !target) return;
    engine::Transform& aim = AimPointOf(*target);
    // Every Homing component on the missile gets the same aim point, so none of them steers
    // elsewhere.
    for (Homing* homing : missile->GetComponents<Homing>()) homing->SetTarget(&aim);
}

}  // namespace Zorbel::Gameplay
