#pragma once
// The components that bring status effects to objects:
//
//   ApplyStatusEffectOnCollision  adds its assets to whatever it touches that has StatusEffects;
//   StatusEffectArea              affects the objects standing in its trigger volume;
//   ApplyStatusEffectsToObjects   affects every object the multi-target reticle cast finds;
//   ApplyStatusEffectsToTarget    affects the single reticle target.
//
// The three continuous appliers share one rule set. Entering: when the object has StatusEffects,
// each EffectStruct (in order) is added on the object's first entry, or on a re-entry when
// IsAppliedOnReentry is set; then the object gets the applier's watcher and joins the active and
// lifetime sets (also without StatusEffects). Leaving: the IsRemovedOnExit assets are removed and
// the object leaves the active set (it stays in the lifetime set).
//
// A watcher (one per object and applier) applies the leaving rule when its object is disabled,
// since a deactivated object sends no trigger exit. The beam's and target's watchers then destroy
// themselves; the area's stays. A watcher whose applier is gone does nothing.

#include <vector>

#include "engine/content/asset_ref.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "gameplay/status/status_effect.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::Gameplay {

struct EffectStruct {
    engine::AssetRef<BaseStatusEffect> Effect;
    bool IsRemovedOnExit = false;
    bool IsAppliedOnReentry = false;

    static void Reflect(engine::TypeBuilder<EffectStruct>& t) {
        t.Field("Effect", &EffectStruct::Effect)
            .Field("IsRemovedOnExit", &EffectStruct::IsRemovedOnExit)
            .Field("IsAppliedOnReentry", &EffectStruct::IsAppliedOnReentry);
    }
};

// A set of objects held weakly, in insertion order.
class ObjectSet {
  public:
    bool Contains(const engine::SceneObject* object) const;
    void Add(engine::SceneObject* object);
    void Remove(const engine::SceneObject* object);
    void Clear() { m_objects.clear(); }
    // The live members, in insertion order.
    std::vector<engine::SceneObject*> Members() const;
    std::size_t Count() const { return Members().size(); }

  private:
    std::vector<engine::Ref<engine::SceneObject>> m_objects;
};

class ApplyStatusEffectOnCollision : public engine::Component, public engine::ContactListener {
  public:
    std::vector<engine::AssetRef<BaseStatusEffect>> m_effectsToApply;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ApplyStatusEffectOnCollision>& t) {
        t.Field("m_effectsToApply", &ApplyStatusEffectOnCollision::m_effectsToApply);
    }

  private:
    void Apply(engine::SceneObject* other);
};

// The rule set shared by the continuous appliers; not a component type of its own.
class ContinuousStatusApplier : public engine::Component {
  public:
    std::vector<EffectStruct> m_effects;

    const ObjectSet& ActiveObjects() const { return m_activeObjects; }
    const ObjectSet& LifetimeObjects() const { return m_lifetimeObjects; }

    // The leaving rule for an object its watcher saw disabled.
    void OnWatchedObjectDisabled(engine::SceneObject& object);

  protected:
    void AddEffects(engine::SceneObject& object);
    void RemoveEffects(engine::SceneObject& object);
    void RemoveFromAllActive();
    // Adds this applier's watcher to the object unless it already has a live one.
    virtual void EnsureWatcher(engine::SceneObject& object) = 0;

    ObjectSet m_activeObjects;
    ObjectSet m_lifetimeObjects;
};

// The watcher behaviour; Owner is the applier type.
template <class Owner>
class StatusEffectWatcher : public engine::Component {
  public:
    engine::Ref<Owner> m_owner;
    bool IsDone() const { return m_done; }

  protected:
    void OnDisable() override;

  private:
    bool m_done = false;
};

class StatusEffectArea : public ContinuousStatusApplier, public engine::ContactListener {
  public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    class RemoveStatusEffects : public StatusEffectWatcher<StatusEffectArea> {
      public:
        static constexpr bool kDestroysItself = false;
        static void Reflect(engine::TypeBuilder<RemoveStatusEffects>& t) {
            t.Field("m_statusEffectArea", &RemoveStatusEffects::m_owner);
        }
    };

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<StatusEffectArea>& t) {
        t.Field("m_effects", &StatusEffectArea::m_effects);
    }

  protected:
    void OnDisable() override;
    void EnsureWatcher(engine::SceneObject& object) override;
};

class ApplyStatusEffectsToObjects : public ContinuousStatusApplier {
  public:
    class RemoveStatusEffects : public StatusEffectWatcher<ApplyStatusEffectsToObjects> {
      public:
        static constexpr bool kDestroysItself = true;
        static void Reflect(engine::TypeBuilder<RemoveStatusEffects>& t) {
            t.Field("m_applyStatusEffectsToObjects", &RemoveStatusEffects::m_owner);
        }
    };

    engine::Ref<FindObjectsInReticle> m_findObjectsInReticle;

    static void Reflect(engine::TypeBuilder<ApplyStatusEffectsToObjects>& t) {
        t.Field("m_effects", &ApplyStatusEffectsToObjects::m_effects)
            .Field("m_findObjectsInReticle", &ApplyStatusEffectsToObjects::m_findObjectsInReticle);
    }

  protected:
    void Update() override;
    void OnDisable() override;
    void EnsureWatcher(engine::SceneObject& object) override;

  private:
    std::vector<engine::Ref<engine::SceneObject>> m_candidatesForRemoval;
};

class ApplyStatusEffectsToTarget : public ContinuousStatusApplier {
  public:
    class RemoveStatusEffects : public StatusEffectWatcher<ApplyStatusEffectsToTarget> {
      public:
        static constexpr bool kDestroysItself = true;
        static void Reflect(engine::TypeBuilder<RemoveStatusEffects>& t) {
            t.Field("m_applyStatusEffectsToTarget", &RemoveStatusEffects::m_owner);
        }
    };

    engine::Ref<FindTargetInReticle> m_findTargetInReticle;

    static void Reflect(engine::TypeBuilder<ApplyStatusEffectsToTarget>& t) {
        t.Field("m_effects", &ApplyStatusEffectsToTarget::m_effects)
            .Field("m_findTargetInReticle", &ApplyStatusEffectsToTarget::m_findTargetInReticle);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void EnsureWatcher(engine::SceneObject& object) override;

  private:
    void OnTargetChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<FindTargetInReticle> m_subscribedTo;
};

}  // namespace Zorbel::Gameplay
