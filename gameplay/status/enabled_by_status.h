#pragma once
// `EnabledByStatus`: marks a child object as the visual of one status. The object turns itself off
// when it first wakes and again when the pool despawns it; `StatusEffects` switches it on while at
// least one effect of that status runs on the affected object above it.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Gameplay {

class EnabledByStatus : public engine::Component {
  public:
    Status m_status = Status::NORMAL;
    Status Type() const { return m_status; }

    // Pool despawn message.
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<EnabledByStatus>& t) {
        t.Field("m_status", &EnabledByStatus::m_status).Method("OnDespawned", &EnabledByStatus::OnDespawned);
    }

  protected:
    void Awake() override;
};

}  // namespace Zorbel::Gameplay
