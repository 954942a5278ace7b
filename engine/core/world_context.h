#pragma once
// `WorldContext`: the part of a world that the low engine areas reach without knowing scenes: the
// frame phases, the services the world owns (one per type), the clock and the queue of platform
// completions. `engine::World` (engine/scene/world.h) is the one implementation; a lower area
// finds its state through `WorldContext::Current()` instead of a process-wide static.
//
// Worlds nest: a new world becomes current; when a world goes, the one that was current before it
// is current again, whatever order the worlds go in.

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/message_queue.h"

namespace engine {

class SceneObject;
class WorldContext;

// The frame phases in which services take part, in frame order (see engine/scene/world.h).
enum class Phase { SceneLoads = 0, Messages, FixedStep, Input, Invokes, Animation, Tweens, Render, Count };

// A platform service that takes part in the frame (physics, animation, input, scenes, ...).
class WorldService {
  public:
    virtual ~WorldService() = default;
    virtual void OnPhase(Phase phase) {}
    // Called before a scene object's memory goes, so the service can drop what it holds for it.
    virtual void OnObjectDestroyed(SceneObject& object) {}
    // The world's project settings changed; a service that takes settings from them reads them
    // again (from the content, engine/content/content.h).
    virtual void OnProjectSettingsChanged() {}
};

class WorldContext {
  public:
    WorldContext();
    virtual ~WorldContext();
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // The current world, or null when none exists.
    static WorldContext* Current();
    // As Current(), but a call with no world logs an error naming `what` (once per process) first.
    static WorldContext* CurrentOrLog(std::string_view what);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    // Completions of platform work (web requests, bundles, plug-in messages), delivered in the
    // message phase in the order they were posted.
    MessageQueue& Messages() { return *messages_; }
    const std::shared_ptr<MessageQueue>& SharedMessages() const { return messages_; }

    // Services, one per type, in the order they were added.
    template <class T, class... A>
    T& AddService(A&&... args);
    template <class T>
    T* GetService() const;
    // The service of type T, added when missing (constructed with this context when it takes one;
    // `World::GetOrAddService` also passes the world itself).
    template <class T>
    T& GetOrAddService();
    // Tells every service that the project settings changed, in the order they were added.
    void NotifyProjectSettingsChanged();

  protected:
    // Makes this world current for the length of a frame; RestoreCurrent undoes it.
    WorldContext* MakeCurrent();
    static void RestoreCurrent(WorldContext* previous);
    void RunServices(Phase phase);
    void NotifyObjectDestroyed(SceneObject& object);
    // Destroys the services, last added first.
    void ClearServices();

    Clock clock_;

  private:
    std::shared_ptr<MessageQueue> messages_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
    WorldContext* previous_ = nullptr;
};

template <class T, class... A>
T& WorldContext::AddService(A&&... args) {
    static_assert(std::is_base_of_v<WorldService, T>, "a service derives from WorldService");
    auto service = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *service;
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return ref;
}

template <class T>
T* WorldContext::GetService() const {
    for (const auto& [type, service] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    return nullptr;
}

template <class T>
T& WorldContext::GetOrAddService() {
    if (T* existing = GetService<T>()) return *existing;
    if constexpr (std::is_constructible_v<T, WorldContext&>)
        return AddService<T>(*this);
    else
        return AddService<T>();
}

}  // namespace engine
