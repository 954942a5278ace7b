/*
 * Holds delayed plug-in answers and hands them to the world's message queue when they come due.
 * Queue stamps each entry with a frame, a time and a serial number, then either forwards it at
 * once or parks it in pending_. PostDue moves ripe entries from there to the same forwarding step,
 * and Deliver finally runs the callback or sends the message. An entry is counted in pending_ or
 * in queued_, so PendingCount covers both stages.
 */
#include "engine/plugins/plugin_messages.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/scene/messages.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Accumulated float frame times fall a hair short of the decimal delays they add up to.
constexpr double kTimeSlack = 1e-6;

SceneObject* FindReceiver(const World& world, const std::string& name) {
    for (SceneObject* object : world.Objects())
        if (object->Name() == name && !object->IsDestroying() && object->ActiveInHierarchy()) return object;
    return nullptr;
}

bool AnyComponentHas(const SceneObject& object, const std::string& method) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* c = object.ComponentAt(i);
        if (c && c->IsAlive() && FindMethod(*c, method)) return true;
    }
    return false;
}

}  // namespace

PluginMessages& PluginMessages::Get(World& world) {
    return world.GetOrAddService<PluginMessages>();
}

void PluginMessages::Post(std::string objectName, std::string method, std::string text, PluginDelay delay) {
    Entry entry;
    entry.objectName = std::move(objectName);
    entry.method = std::move(method);
    entry.text = std::move(text);
    Queue(std::move(entry), delay);
}

void PluginMessages::PostCallback(std::function<void()> callback, const Lifetime* owner, PluginDelay delay) {
    // An empty callback must not be queued: Deliver tells the two kinds apart by this member and
    // would treat the entry as a message with no object name.
    if (!callback) return;
    Entry entry;
    entry.callback = std::move(callback);
    // The entry shares the token rather than keeping the owner pointer, so the alive flag can
    // still be read after the owner is gone.
    if (owner) entry.owner = owner->Token();
    Queue(std::move(entry), delay);
}

void PluginMessages::Queue(Entry entry, PluginDelay delay) {
    const Clock& clock = world_.GetClock();
    // Posted in frame 12 with frames = 2, an entry is due in frame 15; negative delays count as
    // zero.
    entry.dueFrame = clock.frameCount + 1 + std::max(0, delay.frames);
    entry.dueTime = clock.unscaledTime + std::max(0.0f, delay.seconds);
    entry.order = nextOrder_++;
    // Written as a negated comparison so that a NaN delay also takes the immediate path, matching
    // the max above, which turns NaN into 0.
    if (delay.frames <= 0 && !(delay.seconds > 0.0f))
        PostToWorld(std::move(entry));
    else
        pending_.push_back(std::move(entry));
}

void PluginMessages::PostToWorld(Entry entry) {
    ++queued_;
    const std::int64_t due = entry.dueFrame;
    auto shared = std::make_shared<Entry>(std::move(entry));
    world_.Messages().Post(
        [this, shared] {
            // Counted down before delivery, so a callback that reads PendingCount does not find
            // itself in the total.
            --queued_;
            Deliver(*shared);
        },
        due);
}

void PluginMessages::OnPhase(Phase phase) {
    if (phase == Phase::Messages) PostDue();
}

void PluginMessages::PostDue() {
    if (pending_.empty()) return;
    const Clock& clock = world_.GetClock();
    auto isDue = [&](const Entry& e) {
        // Both limits must be met. With dueTime 0.5, a clock at 0.4999998 passes thanks to the
        // slack, while the frame comparison is exact.
        return clock.frameCount >= e.dueFrame && clock.unscaledTime + kTimeSlack >= e.dueTime;
    };
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(), isDue);
    if (firstLater == pending_.begin()) return;
    std::vector<Entry> due;
    std::move(pending_.begin(), firstLater, std::back_inserter(due));
    pending_.erase(pending_.begin(), firstLater);
    // A long frame can make several entries ripe together. One posted first but due at 2.0 s goes
    // after one posted later and due at 1.5 s; equal times fall back to posting order.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    for (Entry& entry : due) PostToWorld(std::move(entry));
}

void PluginMessages::Deliver(const Entry& entry) {
    if (entry.callback) {
        // The owner is checked at delivery, not at posting, so one that died during the wait
        // silences its callback. Without an owner the callback runs regardless.
        if (!entry.owner || entry.owner->alive) entry.callback();
    } else {
        DeliverMessage(entry);
    }
}

void PluginMessages::DeliverMessage(const Entry& entry) {
    SceneObject* receiver = FindReceiver(world_, entry.objectName);
    if (!receiver) {
        LogWarning("Plug-in message {}(\"{}\") dropped: no active object named '{}'", entry.method,
                   entry.text, entry.objectName);
        return;
    }
    // Checked before sending so that a missing method produces a warning naming the object.
    if (!AnyComponentHas(*receiver, entry.method)) {
        LogWarning("Plug-in message {}(\"{}\") dropped: no component of '{}' has that method", entry.method,
                   entry.text, entry.objectName);
        return;
    }
    SendMessage(*receiver, entry.method, MethodArg::String(entry.text));
}

}  // namespace engine
