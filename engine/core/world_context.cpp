#include "engine/core/world_context.h"

#include <atomic>

#include "engine/core/log.h"

namespace engine {

namespace {
WorldContext* g_current = nullptr;
std::atomic<bool> g_reportedNoWorld{false};
}  // namespace

WorldContext::WorldContext() : messages_(std::make_shared<MessageQueue>()), previous_(g_current) {
    g_current = this;
}

WorldContext::~WorldContext() {
    ClearServices();
    messages_->Clear();
    // Mend the chain of worlds, whatever order they go in: the world made after this one (if any)
    // falls back to the one this world fell back to.
    if (g_current == this) {
        g_current = previous_;
    } else {
        for (WorldContext* w = g_current; w; w = w->previous_) {
            if (w->previous_ == this) {
                w->previous_ = previous_;
                break;
            }
        }
    }
}

WorldContext* WorldContext::Current() {
    return g_current;
}

WorldContext* WorldContext::CurrentOrLog(std::string_view what) {
    if (g_current) return g_current;
    if (!g_reportedNoWorld.exchange(true))
        LogError("{} was used with no world; the call does nothing (create an engine::World first)", what);
    return nullptr;
}

WorldContext* WorldContext::MakeCurrent() {
    WorldContext* previous = g_current;
    g_current = this;
    return previous;
}

void WorldContext::RestoreCurrent(WorldContext* previous) {
    g_current = previous;
}

void WorldContext::RunServices(Phase phase) {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnPhase(phase);
}

void WorldContext::NotifyObjectDestroyed(SceneObject& object) {
    for (auto& [type, service] : services_) service->OnObjectDestroyed(object);
}

void WorldContext::NotifyProjectSettingsChanged() {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnProjectSettingsChanged();
}

void WorldContext::ClearServices() {
    // Last added first. Each leaves the list before it is destroyed, so its destructor may still
    // look up the others, or even add one (which then goes too).
    while (!services_.empty()) {
        std::unique_ptr<WorldService> last = std::move(services_.back().second);
        services_.pop_back();
        last.reset();
    }
}

}  // namespace engine
