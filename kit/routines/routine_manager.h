#pragma once
// Named routine slots.
//
// A `RoutineManager::Item` owns one routine at a time and runs it on a host: `objectRunningThis`
// when it is set and alive, else the scene's `RoutineManager` (which is only that host). Setting
// `value` stops the routine the slot ran, stores the new one wrapped in the step runner (so that
// the kit's wait objects work inside it, see routine_return.h) and starts it, synchronously to its
// first wait. `isRunning` is set by a start that succeeded and cleared by `Stop`, not when the
// routine ends by itself; until then `Start` does nothing.
//
// Without a host (no active RoutineManager in the scene) a slot warns and does nothing; on an
// inactive host the start is refused with an error and the routine is kept for a later start.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "kit/quillon/singleton.h"
#include "kit/utility/translate_dictionary.h"

// A routine as slots hold it: copies share it, and compare equal when they are the same routine.
// Once started it keeps its place: stopped and started again, it resumes where it stopped.
class SlotRoutine {
  public:
    SlotRoutine() = default;
    SlotRoutine(engine::Routine routine);  // NOLINT: a routine converts to a slot routine
    // The same routine, run by the step runner.
    static SlotRoutine Wrapped(engine::Routine routine);

    bool IsNone() const { return !shared_; }
    explicit operator bool() const { return !IsNone(); }
    // The engine's handle once started (empty before).
    const engine::RoutineHandle& Handle() const;

    // Starts (or resumes) it on the host; false, with an error, when the host's object is inactive.
    bool StartOn(engine::Component& host) const;
    void StopOn(engine::Component& host) const;

    friend bool operator==(const SlotRoutine& a, const SlotRoutine& b) { return a.shared_ == b.shared_; }

  private:
    struct Shared {
        engine::Routine unstarted;
        engine::RoutineHandle handle;
    };
    std::shared_ptr<Shared> shared_;
};

class RoutineManager : public Quillon::Singleton<RoutineManager> {
  public:
    class Item {
      public:
        class Collection;

        Item() = default;
        Item(SlotRoutine routine, engine::Component* host);
        Item(SlotRoutine routine, bool autoStart, engine::Component* host);

        bool isRunning() const { return isRunning_; }
        const SlotRoutine& value() const { return _value; }
        // Stops the current routine; stores this one wrapped in the step runner; starts it when it
        // is not none and autoStart is on.
        void SetValue(engine::Routine routine);

        void Start();
        void Stop();

        engine::Ref<engine::Component> objectRunningThis;
        bool autoStart = true;

      private:
        engine::Component* Host() const;

        bool isRunning_ = false;
        SlotRoutine _value;
    };

    // Sets the routine of the slot with this name (made on first use).
    static void Assign(const std::string& name, engine::Routine routine);
    static Utility::TranslateDictionary<std::string, Item>& routines();

    // Tests only: drops every named slot and the cached instance.
    static void ResetForTests();
};

class RoutineManager::Item::Collection {
  public:
    void Add(std::shared_ptr<Item> item);
    void Remove(const std::shared_ptr<Item>& item);
    // Start or Stop every item in list order.
    void Start();
    void Stop();

    std::vector<std::shared_ptr<Item>> items;
};
