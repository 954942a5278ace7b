/*
 * Logs a start message, then counts and logs beats that the engine calls by the method name
 * `Beat`, so that name must match the one in `Reflect`.
 */
#include "app/heartbeat.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/invoke.h"
#include "engine/scene/scene_object.h"

namespace app {

void Heartbeat::Start() {
    engine::LogInfo("{}: {}", GetSceneObject().Name(), m_message);
    // Zero or a negative interval schedules nothing; otherwise the first beat comes one interval
    // after the start.
    if (m_interval > 0.0f) engine::InvokeRepeating(*this, "Beat", m_interval, m_interval);
}

void Heartbeat::Beat() {
    ++beats_;
    engine::LogInfo("{}: beat {} at {:.2f} s (frame {})", GetSceneObject().Name(), beats_,
                    engine::Time::time(), engine::Time::frameCount());
}

void RegisterAppTypes(engine::TypeRegistry& registry) {
    registry.Register<Heartbeat, engine::Component>("Zorbel.App.Heartbeat");
}

}  // namespace app
