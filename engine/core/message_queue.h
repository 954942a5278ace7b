#pragma once
// `MessageQueue`: completions of platform work (a web request that arrived, a bundle step, a
// plug-in message that came due) waiting for the message phase of a frame. Any thread may post;
// the world drains the queue on the main thread in post order, so completions reach the game in
// the order they arrived, whichever service produced them.
//
// An entry posted while the queue drains runs in the same drain (a completion may continue with
// another), unless it asks for a later frame.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MessageQueue {
  public:
    // Queues `run` for the first message phase of frame `notBeforeFrame` or later (0: the next one).
    void Post(std::function<void()> run, std::int64_t notBeforeFrame = 0);

    // Runs the entries due in `frame`, in post order; entries not yet due keep their place.
    void Drain(std::int64_t frame);

    bool Empty() const;
    // Drops every entry without running it (the world is going).
    void Clear();

  private:
    struct Entry {
        std::function<void()> run;
        std::int64_t notBeforeFrame = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // posted, in post order
    std::vector<Entry> later_;    // drained but not yet due, in post order (main thread only)
    std::vector<Entry> batch_;    // the entries of one drain round, kept to reuse its storage
};

}  // namespace engine
