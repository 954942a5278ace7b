/*
 * Runs the player's special ability cycle and the abilities of the alien forms, which talk to each
 * other over the game event bus. The controller tracks pressed, active and cooling states and asks
 * the current form's ability just for its cooldown length. The abilities react to the button
 * release by setting an animator trigger or starting a block, and some then act on later bus or
 * animation events. Subscriptions are undone in the method that mirrors the one that made them, so
 * changes to one side must be matched in the other.
 */
#include "gameplay/abilities/abilities.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"
#include "gameplay/attacks/melee_attack.h"
#include "gameplay/attacks/ranged_attack.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/targeting/aiming.h"

namespace Zorbel::Gameplay {

using Events::GameEvents;
using Events::Message;

namespace {

void Send(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

float ValueOr(const StatRef& stat, float fallback) {
    return stat ? stat->Value() : fallback;
}

// The stat is the share of damage to block, and the effect receives the remainder: 0.25 gives
// 0.75, and a missing stat gives 1.0.
std::shared_ptr<BlockEffect> MakeBlockEffect(const StatRef& percentage) {
    return std::make_shared<BlockEffect>(1.0f - ValueOr(percentage, 0.0f));
}

// Compares shared pointers, not values, so an equal effect added by another ability doesn't count
// as this one.
bool HasEffect(const Health& health, const std::shared_ptr<BlockEffect>& effect) {
    const auto& effects = health.Effects();
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

}  // namespace

// Looks up by interface, so the controller needs no knowledge of the concrete ability classes.
ISpecialAbility* FindSpecialAbility(const engine::SceneObject* form) {
    return form ? form->GetComponent<ISpecialAbility>() : nullptr;
}

// ---- controller --------------------------------------------------------------------------------

void SpecialAbility::Awake() {
    m_elaspedTime = 0.0f;
    m_isActive = false;
    m_isOnCooldown = false;
    m_prismex.Reset(GetComponent<Prismex>());
}

void SpecialAbility::OnEnable() {
    auto& bus = Globals::EventDispatcher();
    bus.AddListener(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN, this, &SpecialAbility::OnEvent);
    bus.AddListener(GameEvents::SPECIAL_ABILITY_START, this, &SpecialAbility::OnEvent);
    bus.AddListener(GameEvents::SPECIAL_ABILITY_STOP, this, &SpecialAbility::OnEvent);
}

void SpecialAbility::OnDisable() {
    auto& bus = Globals::EventDispatcher();
    bus.RemoveListener(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN, this, &SpecialAbility::OnEvent);
    bus.RemoveListener(GameEvents::SPECIAL_ABILITY_START, this, &SpecialAbility::OnEvent);
    bus.RemoveListener(GameEvents::SPECIAL_ABILITY_STOP, this, &SpecialAbility::OnEvent);
}

// The current form is fed through the change handler by hand, since a form chosen before this
// subscription would otherwise go unnoticed.
void SpecialAbility::Start() {
    Prismex* device = m_prismex.Get();
    if (!device) {
        engine::LogError("SpecialAbility on {} has no Prismex; no ability can run", GetSceneObject().Name());
        return;
    }
    device->OnAlienChanged.AddListener(this, &SpecialAbility::OnAlienChanged);
    // Kept apart from m_prismex so that OnDestroy removes the listener only where Start really
    // added it.
    m_subscribedTo.Reset(device);
    OnAlienChanged(device->CurrentAlienObject(), nullptr);
}

void SpecialAbility::OnDestroy() {
    if (Prismex* device = m_subscribedTo.Get())
        device->OnAlienChanged.RemoveListener(this, &SpecialAbility::OnAlienChanged);
}

// The reference is stored as a Component, so the interface is recovered with a cross-cast on each
// call; an empty reference gives null.
ISpecialAbility* SpecialAbility::CurrentAbility() const {
    return dynamic_cast<ISpecialAbility*>(m_currentAbility.Get());
}

// The old ability is closed before the new one is stored. A cooldown begun here is therefore
// measured against the new form, and one already running keeps its elapsed time. With 6 seconds
// elapsed, a change to a form with a 5 second cooldown ends it on the next update.
void SpecialAbility::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    if (m_isActive) {
        StopAbility();
    } else if (m_isPressed && !m_isOnCooldown) {
        // Pressed, but nothing started: the button would stay disabled for good.
        m_isPressed = false;
        Send(GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED);
    }
    m_currentAbility.Reset(dynamic_cast<engine::Component*>(FindSpecialAbility(current)));
}

// Attacks return at once, but the button stays disabled until the cooldown ends. The elapsed time
// isn't touched: SetElapsedTime already put it back to zero when the previous cooldown finished.
void SpecialAbility::StopAbility() {
    m_isActive = false;
    m_isPressed = false;
    m_isOnCooldown = true;
    Send(GameEvents::ATTACK_ENABLE);
}

void SpecialAbility::OnEvent(Message message) {
    switch (message.Type()) {
        case GameEvents::SPECIAL_ABILITY_BUTTON_DOWN:
            m_isPressed = true;
            Send(GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED);
            break;
        case GameEvents::SPECIAL_ABILITY_START:
            m_isActive = true;
            // From here a form change must take the active branch of OnAlienChanged, so the press
            // no longer counts as waiting.
            m_isPressed = false;
            Send(GameEvents::ATTACK_DISABLE);
            break;
        case GameEvents::SPECIAL_ABILITY_STOP:
            StopAbility();
            break;
        default:
            break;
    }
}

void SpecialAbility::Update() {
    if (!m_isOnCooldown) return;
    // Without an ability (the human form) the cooldown holds until the next alien form.
    if (!CurrentAbility()) return;
    SetElapsedTime(m_elaspedTime + engine::Time::deltaTime());
}

void SpecialAbility::SetElapsedTime(float value) {
    ISpecialAbility* ability = CurrentAbility();
    // With no cooldown to measure against, the value is stored unclamped; it is clamped at the
    // next call that finds an ability.
    if (!ability) {
        m_elaspedTime = value;
        return;
    }
    const float cooldown = ability->Cooldown();
    // With a cooldown of 8, a step from 7.99 to 8.006 is cut to 8, which meets the test below and
    // resets the count to zero. A cooldown of 0 ends on the first update.
    m_elaspedTime = std::min(value, cooldown);
    if (m_isOnCooldown && m_elaspedTime >= cooldown) {
        m_elaspedTime = 0.0f;
        m_isOnCooldown = false;
        Send(GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED);
    }
}

// ---- shared ability parts ----------------------------------------------------------------------

void SpecialAbilityBase::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
    m_SFXsource.Reset(GetComponent<engine::AudioSource>());
    m_characterStats.Reset(GetComponent<CharacterStats>());
    m_specialAbilityCooldown = Stat(COOLDOWN_STAT);
}

// Without CharacterStats the result is an empty reference and a warning, so callers read it
// through ValueOr with a fallback.
StatRef SpecialAbilityBase::Stat(const char* key) const {
    CharacterStats* stats = m_characterStats.Get();
    StatRef stat;
    if (!stats || !stats->GetStat(key, stat))
        engine::LogWarning("{} on {} has no {}", "Special ability", GetSceneObject().Name(), key);
    return stat;
}

float SpecialAbilityBase::Cooldown() const {
    return ValueOr(m_specialAbilityCooldown, 0.0f);
}

// Must be called with the same extra events for false as for true, or some listeners stay on the
// bus. The button release is added to the list in both cases.
void SpecialAbilityBase::ListenWhileEnabled(bool listen, std::vector<GameEvents> extra) {
    extra.insert(extra.begin(), GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    auto& bus = Globals::EventDispatcher();
    for (GameEvents type : extra) {
        if (listen)
            bus.AddListener(type, this, &SpecialAbilityBase::OnMessage);
        else
            bus.RemoveListener(type, this, &SpecialAbilityBase::OnMessage);
    }
}

// Splits the release from the extra events, so a subclass overrides only the hook it needs.
void SpecialAbilityBase::OnMessage(Message message) {
    if (message.Type() == GameEvents::SPECIAL_ABILITY_BUTTON_UP)
        OnButtonUp();
    else
        OnBusEvent(message.Type());
}

void SpecialAbilityBase::SetTrigger(const char* name) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(name);
}

// ---- ball and boomerang ------------------------------------------------------------------------

void LaunchingAbility::Awake() {
    // Has to come first: Stat reads the CharacterStats reference that the base method fills. The
    // other abilities keep the same order.
    SpecialAbilityBase::Awake();
    m_basicAttackDamage = Stat("BASIC_ATTACK_DAMAGE");
    m_damageMultiplier = Stat("DAMAGE_MULTIPLIER");
}

// Subscribes for the object's whole life rather than per enable, so the attack target is still
// recorded while this component is disabled. m_listening and m_subscribedTo record what was really
// added, for OnDestroy to undo.
void LaunchingAbility::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::SPECIAL_ABILITY_BUTTON_UP, this,
                                           &LaunchingAbility::OnMessage);
    m_listening = true;
    if (Attack* attack = m_attack.Get()) {
        attack->OnAttack.AddListener(this, &LaunchingAbility::OnAttack);
        m_subscribedTo.Reset(attack);
    }
}

void LaunchingAbility::OnDestroy() {
    if (m_listening)
        Globals::EventDispatcher().RemoveListener(GameEvents::SPECIAL_ABILITY_BUTTON_UP, this,
                                                  &LaunchingAbility::OnMessage);
    if (Attack* attack = m_subscribedTo.Get())
        attack->OnAttack.RemoveListener(this, &LaunchingAbility::OnAttack);
}

void LaunchingAbility::OnMessage(Message) {
    // Heard from Start on; an inactive form must not queue a launch on its animator.
    if (!IsActiveAndEnabled()) return;
    SetTrigger(TriggerName());
}

// Called from the animation events, after the trigger set on button release. The spawn point
// supplies only the position; the direction is this object's own forward.
engine::SceneObject* LaunchingAbility::Launch(engine::Object* templ) {
    engine::SceneObject* point = m_spawnPoint.Get();
    const engine::Vector3 position = (point ? point->GetTransform() : GetTransform()).Position();
    engine::SceneObject* launched = SpawnProjectile(GetWorld(), templ, position, GetTransform().Forward(),
                                                    StatProduct(m_basicAttackDamage, m_damageMultiplier));
    if (!missileLaunch_SFX.empty())
        PlayRandomOneShot(m_SFXsource.Get(), missileLaunch_SFX,
                          engine::Random::Range(m_lowVolRange, m_highVolRange));
    // Before the first attack there is no target, and a projectile without a Homing component
    // can't be steered. In both cases it is still launched and returned.
    engine::SceneObject* target = m_target.Get();
    if (launched && target) {
        if (Homing* homing = launched->GetComponent<Homing>()) homing->SetTarget(&AimPointOf(*target));
    }
    return launched;
}

void BouldronAbility::OnLaunchBall() {
    Launch(m_ball.Get());
}

void VoltagonAbility::OnThrowBoomerang() {
    Launch(m_boomerang.Get());
    if (!missileLaunch_VO.empty()) PlayRandomOneShot(m_SFXsource.Get(), missileLaunch_VO, 1.0f);
}

// ---- analysing area ----------------------------------------------------------------------------

void BrainletAbility::OnEnable() {
    // Hides the area whatever state it was saved in, so it shows only after a start event.
    SetAreaActive(false);
    ListenWhileEnabled(true, {GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP});
}

void BrainletAbility::OnDisable() {
    ListenWhileEnabled(false, {GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP});
    SetAreaActive(false);
}

void BrainletAbility::SetAreaActive(bool active) {
    if (engine::SceneObject* area = m_analyzeEffectArea.Get()) area->SetActive(active);
}

void BrainletAbility::OnBusEvent(GameEvents type) {
    if (type == GameEvents::SPECIAL_ABILITY_START) {
        SetAreaActive(true);
        if (!analyze_VO.empty()) PlayRandomOneShot(m_SFXsource.Get(), analyze_VO, 1.0f);
    } else if (type == GameEvents::SPECIAL_ABILITY_STOP) {
        SetAreaActive(false);
        if (!completion_VO.empty()) PlayRandomOneShot(m_SFXsource.Get(), completion_VO, 1.0f);
    }
}

// ---- water jet ---------------------------------------------------------------------------------

void HydraxAbility::OnButtonUp() {
    SetTrigger("ShootingWater");
    if (engine::AudioSource* source = m_SFXsource.Get(); source && start_SFX)
        source->PlayOneShot(start_SFX.Get());
}

void HydraxAbility::OnBusEvent(GameEvents type) {
    // The loop follows the animation's enter and exit events, not the ability's start and stop, so
    // the sound matches what is seen. Without a loop source both are ignored.
    engine::AudioSource* loop = m_loop.Get();
    if (!loop) return;
    if (type == GameEvents::HYDRAX_SPECIAL_ANIMATION_ENTER) loop->Play();
    if (type == GameEvents::HYDRAX_SPECIAL_ANIMATION_EXIT) loop->Stop();
}

// ---- Zipra's block -----------------------------------------------------------------------------

void ZipraAbility::Awake() {
    SpecialAbilityBase::Awake();
    m_health.Reset(GetComponent<Health>());
    m_blockDamagePercentage = Stat(BLOCK_DAMAGE_PERCENTAGE_STAT);
    // One effect object is built per ability and reused. Adding, finding and removing a block all
    // depend on it being the same pointer, and its factor is the stat's value at this moment.
    m_effect = MakeBlockEffect(m_blockDamagePercentage);
}

void ZipraAbility::OnEnable() {
    ListenWhileEnabled(true, {GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP});
}

void ZipraAbility::OnDisable() {
    ListenWhileEnabled(false, {GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP});
    EndBlock();
}

// Only starts the animation and sound; the block itself waits for the start event.
void ZipraAbility::OnButtonUp() {
    SetTrigger("AreaOfEffect");
    if (engine::AudioSource* source = m_SFXsource.Get(); source && start_SFX)
        source->PlayOneShot(start_SFX.Get());
}

void ZipraAbility::OnBusEvent(GameEvents type) {
    Health* health = m_health.Get();
    if (!health) return;
    // A repeated start event doesn't stack a second copy of the effect.
    if (type == GameEvents::SPECIAL_ABILITY_START && !HasEffect(*health, m_effect))
        health->AddEffect(m_effect);
    if (type == GameEvents::SPECIAL_ABILITY_STOP) EndBlock();
}

void ZipraAbility::EndBlock() {
    if (Health* health = m_health.Get(); health && m_effect) health->RemoveEffect(m_effect);
}

// ---- timed block -------------------------------------------------------------------------------

void BlockAbility::Awake() {
    SpecialAbilityBase::Awake();
    m_health.Reset(GetComponent<Health>());
    m_blockDuration = Stat(BLOCK_DURATION_STAT);
    m_blockDamagePercentage = Stat(ZipraAbility::BLOCK_DAMAGE_PERCENTAGE_STAT);
    // Cooldown below reads this copy, which is the same stat the base class uses.
    m_cooldownDuration = m_specialAbilityCooldown;
    m_effect = MakeBlockEffect(m_blockDamagePercentage);
}

float BlockAbility::Cooldown() const {
    return ValueOr(m_cooldownDuration, 0.0f);
}

// Blocks straight from the release, without waiting for a start event. A release during a block
// refills the time without adding the effect again: with a duration of 5 and 2 seconds left, the
// block runs 5 more.
void BlockAbility::OnButtonUp() {
    const bool wasBlocking = IsOnCooldown();
    m_elapsedTime = ValueOr(m_blockDuration, 0.0f);
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("IsBlocking", true);
    Health* health = m_health.Get();
    if (!wasBlocking && health && !HasEffect(*health, m_effect)) health->AddEffect(m_effect);
}

void BlockAbility::Update() {
    // Zero means no block is running, so EndBlock isn't repeated every frame.
    if (m_elapsedTime <= 0.0f) return;
    m_elapsedTime -= engine::Time::deltaTime();
    if (m_elapsedTime <= 0.0f) EndBlock();
}

void BlockAbility::OnDisable() {
    ListenWhileEnabled(false);
    if (IsOnCooldown()) EndBlock();
}

void BlockAbility::EndBlock() {
    // The last step can go below zero, for example 0.01 minus 0.016, so the timer is set back to
    // exactly zero.
    m_elapsedTime = 0.0f;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("IsBlocking", false);
    if (Health* health = m_health.Get(); health && m_effect) health->RemoveEffect(m_effect);
}

// ---- stun area ---------------------------------------------------------------------------------

void SpawnStunEffect::Awake() {
    m_characterStats.Reset(GetComponent<CharacterStats>());
}

void SpawnStunEffect::OnSpawnAOE() {
    // The duration is written to the effect asset before the area is spawned, so the area can't
    // start with an older value. It is a change to the asset itself, and spawners that refer to
    // the same asset overwrite each other's duration.
    if (StunnedEffect* effect = m_stunnedEffect.Get()) effect->SetDurationFromStats(m_characterStats.Get());
    engine::Template* templ = m_stunArea.Get();
    if (!templ) {
        engine::LogWarning("SpawnStunEffect on {} has no stun area to spawn", GetSceneObject().Name());
        return;
    }
    engine::ObjectPool::Get(GetWorld())
        .Spawn(*templ, GetTransform().Position(), GetTransform().Rotation(), &GetTransform());
}

}  // namespace Zorbel::Gameplay
