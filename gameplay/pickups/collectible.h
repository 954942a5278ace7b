#pragma once
// Collectibles: pooled pickups that lie where they dropped until collected, then fly to the player
// and end on their first contact.
//
//   Collectible                      spawned: lying still on "INACTIVE_COLLECTIBLES"; Collect(target)
//                                    turns its Homing on towards the target and moves it to
//                                    "ACTIVE_COLLECTIBLES"; the first contact ends it (payout
//                                    listeners hear OnCollectionEnd) and despawns it;
//   CollectibleTracker               on the object tagged "CollectibleTracker": every collectible
//                                    lying about, and CollectAll, which sends them all to the
//                                    player and dispatches ALL_COLLECTIBLES_RETRIEVED once the
//                                    last of them is gone;
//   RegisterWithCollectibleTracker   keeps its collectible in the tracker while it is spawned;
//   CollectAfterSeconds              collects its collectible after a designer time.
//
// A collectible that a collect-all counts and that leaves play without arriving (despawned, unloaded
// or destroyed in flight) is counted off too, so the retrieved event always comes.

#include <map>

#include "core/events/game_events.h"
#include "engine/core/event.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/projectiles/homing.h"

namespace Zorbel::Pickups {

inline constexpr const char* COLLECTIBLE_TRACKER_TAG = "CollectibleTracker";
inline constexpr const char* PLAYER_TAG = "MainCamera";

class Collectible : public engine::Component, public engine::ContactListener {
  public:
    using RequiredComponents = engine::Requires<Gameplay::Homing, engine::Rigidbody>;
    using OnCollectedEvent = engine::Event<Collectible*>;

    static constexpr const char* INACTIVE_COLLECTIBLES = "INACTIVE_COLLECTIBLES";
    static constexpr const char* ACTIVE_COLLECTIBLES = "ACTIVE_COLLECTIBLES";

    OnCollectedEvent& OnCollectionStart() { return m_onCollectionStart; }
    OnCollectedEvent& OnCollectionEnd() { return m_onCollectionEnd; }
    // Raised when the collectible leaves play while flying, without having arrived.
    OnCollectedEvent& OnLeftPlayInFlight() { return m_onLeftPlayInFlight; }

    // Starts the flight to `target`; false when it is flying already.
    bool Collect(engine::Transform* target);
    bool IsCollected() const { return m_isCollected; }
    bool IsFlying() const;

    // Pool message.
    void OnSpawned();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Collectible>& t) {
        t.Method("OnSpawned", &Collectible::OnSpawned);
    }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void OnContact();
    void SetLayerByName(const char* name);

    OnCollectedEvent m_onCollectionStart;
    OnCollectedEvent m_onCollectionEnd;
    OnCollectedEvent m_onLeftPlayInFlight;
    bool m_isCollected = false;
    engine::Ref<Gameplay::Homing> m_homing;
    engine::Ref<engine::Rigidbody> m_rigidbody;
};

class CollectibleTracker : public engine::Component {
  public:
    void Add(Collectible* collectible);
    void Remove(Collectible* collectible);
    // Sends every stored collectible to the player, empties the table, and dispatches
    // ALL_COLLECTIBLES_RETRIEVED at once when none is in flight.
    void CollectAll();

    bool Contains(const Collectible& collectible) const;
    std::size_t Count() const { return m_instanceIdToCollectible.size(); }
    int NumCollectibles() const { return m_numCollectibles; }

    static void Reflect(engine::TypeBuilder<CollectibleTracker>& t) {
        t.Method("CollectAll", &CollectibleTracker::CollectAll);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnGameReset(Events::Message msg);
    void OnCollectionEnd(Collectible* collectible);
    void CountOff(Collectible* collectible);

    std::map<int, engine::Ref<Collectible>> m_instanceIdToCollectible;
    int m_numCollectibles = 0;
    bool m_listening = false;
};

class RegisterWithCollectibleTracker : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    void OnSpawned();
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<RegisterWithCollectibleTracker>& t) {
        t.Method("OnSpawned", &RegisterWithCollectibleTracker::OnSpawned)
            .Method("OnDespawned", &RegisterWithCollectibleTracker::OnDespawned);
    }

  private:
    CollectibleTracker* FindTracker() const;
};

class CollectAfterSeconds : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    float m_timeBeforeAutoCollect = 0.0f;

    void OnSpawned();

    static void Reflect(engine::TypeBuilder<CollectAfterSeconds>& t) {
        t.Field("m_timeBeforeAutoCollect", &CollectAfterSeconds::m_timeBeforeAutoCollect)
            .Method("OnSpawned", &CollectAfterSeconds::OnSpawned);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<Collectible> m_collectible;
    float m_elapsedTime = 0.0f;
};

}  // namespace Zorbel::Pickups
