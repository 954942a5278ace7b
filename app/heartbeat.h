#pragma once
// `Heartbeat`: a component for content that proves the app runs: it logs its message when it
// starts, then a beat every `m_interval` scaled seconds.

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace app {

class Heartbeat : public engine::Component {
  public:
    std::string m_message = "running";
    float m_interval = 1.0f;

    void Beat();

    static void Reflect(engine::TypeBuilder<Heartbeat>& t) {
        t.Field("m_message", &Heartbeat::m_message)
            .Field("m_interval", &Heartbeat::m_interval)
            .Method("Beat", &Heartbeat::Beat);
    }

  protected:
    void Start() override;

  private:
    int beats_ = 0;
};

// Registers the app's own types.
void RegisterAppTypes(engine::TypeRegistry& registry);

}  // namespace app
