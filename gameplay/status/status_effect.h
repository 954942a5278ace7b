#pragma once
// `BaseStatusEffect`: a designer-made status effect (burn, poison, boost, stun, analysis) shared by
// every object it is applied to, and `IStatusEffect`, one running application of such an asset on
// one object. `StatusEffects` owns the running effects and calls them; see status_effects.h.

#include <memory>

#include "core/enums.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace engine {
class SceneObject;
}

namespace Zorbel::Gameplay {

class BaseStatusEffect;

class IStatusEffect {
  public:
    virtual ~IStatusEffect() = default;
    // The asset this effect was made from; null once the asset is gone.
    virtual BaseStatusEffect* Asset() const = 0;
    virtual void OnAdded(engine::SceneObject& target) = 0;
    // One tick.
    virtual void OnUpdated(engine::SceneObject& target) = 0;
    virtual void OnRemoved(engine::SceneObject& target) = 0;
};

class BaseStatusEffect : public engine::DataAsset {
  public:
    Status m_type = Status::NORMAL;
    bool m_isPermanent = false;
    float m_duration = 0.0f;
    // Seconds between two ticks; an asset whose rate is not above 0 is refused when added.
    float m_tickRate = 0.0f;

    Status Type() const { return m_type; }
    bool IsPermanent() const { return m_isPermanent; }
    float Duration() const { return m_duration; }
    float TickRate() const { return m_tickRate; }

    // A fresh running effect that refers back to this asset.
    virtual std::shared_ptr<IStatusEffect> Make() = 0;

    static void Reflect(engine::TypeBuilder<BaseStatusEffect>& t) {
        t.Field("m_type", &BaseStatusEffect::m_type)
            .Field("m_isPermanent", &BaseStatusEffect::m_isPermanent)
            .Field("m_duration", &BaseStatusEffect::m_duration)
            .Field("m_tickRate", &BaseStatusEffect::m_tickRate);
    }
};

}  // namespace Zorbel::Gameplay
