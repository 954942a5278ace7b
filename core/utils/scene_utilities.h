#pragma once
// Single-purpose scene components: despawn or destroy their object after a time, keep it across
// scene loads, raise designer events on pool moments, and spawn templates at lifecycle moments.

#include "engine/content/template.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/transform_ref.h"

namespace Zorbel::Utils {

class DespawnAfterSeconds : public engine::Component {
  public:
    float m_timeInSeconds = 0.0f;

    void OnSpawned() { m_elapsedTime = 0.0f; }
    static void Reflect(engine::TypeBuilder<DespawnAfterSeconds>& t) {
        t.Field("m_timeInSeconds", &DespawnAfterSeconds::m_timeInSeconds)
            .Method("OnSpawned", &DespawnAfterSeconds::OnSpawned);
    }

  protected:
    void Update() override;

  private:
    float m_elapsedTime = 0.0f;
};

class DestroyAfterSeconds : public engine::Component {
  public:
    float m_timeInSeconds = 0.0f;  // counted down in place, once per object lifetime
    static void Reflect(engine::TypeBuilder<DestroyAfterSeconds>& t) {
        t.Field("m_timeInSeconds", &DestroyAfterSeconds::m_timeInSeconds);
    }

  protected:
    void Update() override;
};

class MakeObjectPersistent : public engine::Component {
  protected:
    void Awake() override;
};

class OnSpawn : public engine::Component {
  public:
    engine::SceneEvent<> m_onSpawned;
    void OnSpawned() { m_onSpawned.Invoke(); }
    static void Reflect(engine::TypeBuilder<OnSpawn>& t) {
        t.Field("m_onSpawned", &OnSpawn::m_onSpawned).Method("OnSpawned", &OnSpawn::OnSpawned);
    }
};

class OnDespawn : public engine::Component {
  public:
    engine::SceneEvent<> m_onDespawned;
    void OnDespawned() { m_onDespawned.Invoke(); }
    static void Reflect(engine::TypeBuilder<OnDespawn>& t) {
        t.Field("m_onDespawned", &OnDespawn::m_onDespawned).Method("OnDespawned", &OnDespawn::OnDespawned);
    }
};

class SpawnAtRandomZAngle : public engine::Component {
  public:
    void OnSpawned();
    static void Reflect(engine::TypeBuilder<SpawnAtRandomZAngle>& t) {
        t.Method("OnSpawned", &SpawnAtRandomZAngle::OnSpawned);
    }
};

// Spawns a template from the pool when told to (bound to designer events).
class SpawnTemplate : public engine::Component {
  public:
    engine::TransformRef m_spawnPoint;
    bool m_parentToObject = false;

    void Spawn(engine::Object* templateObject);
    static void Reflect(engine::TypeBuilder<SpawnTemplate>& t);
};

class SpawnTemplateOnDespawn : public engine::Component {
  public:
    engine::TemplateRef<> m_templateToSpawn;
    engine::TransformRef m_spawnPoint;

    void OnDespawned();
    static void Reflect(engine::TypeBuilder<SpawnTemplateOnDespawn>& t) {
        t.Field("m_templateToSpawn", &SpawnTemplateOnDespawn::m_templateToSpawn)
            .Field("m_spawnPoint", &SpawnTemplateOnDespawn::m_spawnPoint)
            .Method("OnDespawned", &SpawnTemplateOnDespawn::OnDespawned);
    }
};

class SpawnTemplateOnSpawn : public engine::Component {
  public:
    engine::TemplateRef<> m_templateToSpawn;
    engine::TransformRef m_spawnPoint;

    void OnSpawned();
    static void Reflect(engine::TypeBuilder<SpawnTemplateOnSpawn>& t) {
        t.Field("m_templateToSpawn", &SpawnTemplateOnSpawn::m_templateToSpawn)
            .Field("m_spawnPoint", &SpawnTemplateOnSpawn::m_spawnPoint)
            .Method("OnSpawned", &SpawnTemplateOnSpawn::OnSpawned);
    }
};

// Instantiates a template where its object was destroyed; nothing when the app quits or the
// scene unloads (a copy made then would leak into the next scene).
class SpawnTemplateOnDestroy : public engine::Component {
  public:
    engine::TemplateRef<> m_templateToSpawn;
    engine::TransformRef m_spawnPoint;

    static void Reflect(engine::TypeBuilder<SpawnTemplateOnDestroy>& t) {
        t.Field("m_templateToSpawn", &SpawnTemplateOnDestroy::m_templateToSpawn)
            .Field("m_spawnPoint", &SpawnTemplateOnDestroy::m_spawnPoint);
    }

  protected:
    void Awake() override { m_isApplicationQuitting = false; }
    void OnApplicationQuit() override { m_isApplicationQuitting = true; }
    void OnDestroy() override;

  private:
    bool m_isApplicationQuitting = false;
};

}  // namespace Zorbel::Utils
