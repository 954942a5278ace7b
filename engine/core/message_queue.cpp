#include "engine/core/message_queue.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
// A completion that keeps posting completions of itself would hang the frame.
constexpr std::size_t kMostPerDrain = 100000;
}  // namespace

void MessageQueue::Post(std::function<void()> run, std::int64_t notBeforeFrame) {
    if (!run) return;
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{std::move(run), notBeforeFrame});
}

void MessageQueue::Drain(std::int64_t frame) {
    std::size_t ran = 0;
    std::vector<Entry> notDue;
    bool first = true;
    bool cut = false;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            batch_.clear();
            // Entries that were not due last time were posted before the others.
            if (first) {
                for (Entry& e : later_) batch_.push_back(std::move(e));
                later_.clear();
                first = false;
            }
            for (Entry& e : entries_) batch_.push_back(std::move(e));
            entries_.clear();
        }
        if (batch_.empty()) break;
        // The batch is moved out first: a completion may post into the queue.
        std::vector<Entry> round;
        round.swap(batch_);
        for (Entry& entry : round) {
            if (entry.notBeforeFrame > frame) {
                notDue.push_back(std::move(entry));
                continue;
            }
            if (ran == kMostPerDrain) {
                if (!cut)
                    LogError(
                        "The message queue ran {} completions in one frame; the rest wait for the next frame",
                        kMostPerDrain);
                cut = true;
                notDue.push_back(std::move(entry));
                continue;
            }
            ++ran;
            entry.run();
        }
        round.clear();
        round.swap(batch_);  // keep the storage for the next round
        if (cut) {
            std::lock_guard lock(mutex_);
            for (Entry& e : entries_) notDue.push_back(std::move(e));
            entries_.clear();
            break;
        }
    }
    std::lock_guard lock(mutex_);
    later_ = std::move(notDue);
}

bool MessageQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return entries_.empty() && later_.empty();
}

void MessageQueue::Clear() {
    std::vector<Entry> dropped;
    std::vector<Entry> droppedLater;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
        droppedLater.swap(later_);
    }
}

}  // namespace engine
