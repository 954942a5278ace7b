#pragma once
// `PluginMessages`: the queue through which plug-ins and SDKs answer the game.
//
// Two kinds of entry share one queue, so that their order holds across kinds:
// - messages, as plug-ins written in Java send them: the name of a scene object, the name of one of
//   its methods and one text argument, delivered by `SendMessage` to every component of the first
//   active object of that name that has the method;
// - callbacks, which run code of a simulation (raise an SDK event, change its state), skipped when
//   their owner died first.
//
// Everything is delivered in the message phase of a later frame, never inside the call that posted
// it: an entry posted during frame N (also during N's message phase) is due in frame N + 1 at the
// earliest, later when its PluginDelay says so. Entries that are due together are delivered in the
// order of their arrival (the time they became due, then the order of posting). A message to an
// object that is not there (or not active), or whose components lack the method, is dropped with a
// warning.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/scene/world.h"

namespace engine {

// The plug-in messages of one world. An entry without a delay goes into the world's message queue
// at once (due next frame), so it keeps its place among web results and other completions; a
// delayed one waits here and joins that queue in the message phase in which it comes due.
class PluginMessages final : public WorldService {
  public:
    explicit PluginMessages(World& world) : world_(world) {}

    // The queue of `world`, added on first use.
    static PluginMessages& Get(World& world);

    // Queues `method(text)` for the scene object named `objectName`.
    void Post(std::string objectName, std::string method, std::string text, PluginDelay delay = {});
    // Queues a callback; it is skipped when `owner` (if given) has died by then.
    void PostCallback(std::function<void()> callback, const Lifetime* owner = nullptr,
                      PluginDelay delay = {});

    // Entries not delivered yet.
    std::size_t PendingCount() const { return pending_.size() + queued_; }

    void OnPhase(Phase phase) override;

  private:
    struct Entry {
        std::string objectName;
        std::string method;
        std::string text;
        std::function<void()> callback;  // set for callbacks
        std::shared_ptr<LifeToken> owner;
        std::int64_t dueFrame = 0;
        double dueTime = 0.0;  // unscaled
        std::uint64_t order = 0;
    };

    void Queue(Entry entry, PluginDelay delay);
    void PostDue();
    void PostToWorld(Entry entry);
    void Deliver(const Entry& entry);
    void DeliverMessage(const Entry& entry);

    World& world_;
    std::vector<Entry> pending_;
    std::uint64_t nextOrder_ = 0;
    std::size_t queued_ = 0;  // posted to the world's queue, not delivered yet
};

}  // namespace engine
