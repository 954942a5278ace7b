#pragma once
// The composites: sequence, selector and parallel, with conditional aborts.
//
// Conditional aborts let a conditional that already answered interrupt a task that runs later:
// - Self: while the composite runs a child, its conditional children before that child are asked
//   again every tick; when one answers differently, the running child is aborted and the composite
//   goes on from that conditional (so a failing guard of a sequence cuts a running move).
// - LowerPriority: after the composite finished, while its parent runs a later sibling, the
//   conditional children of the composite are asked again every tick; when one answers
//   differently, the parent aborts that sibling and runs the composite again.
// - Both: the two together.
// Only direct conditional children are asked again. Stored as an integer: "abortType": 1.
//
// Registered as engine.bt.Sequence, engine.bt.Selector and engine.bt.Parallel.

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/bt/bt_task.h"
#include "engine/graph/common/task_registry.h"

namespace engine {

enum class AbortType { None = 0, Self = 1, LowerPriority = 2, Both = 3 };

class BtComposite : public BtParentTask {
  public:
    AbortType abortType = AbortType::None;

    std::size_t MaxChildren() const override { return std::numeric_limits<std::size_t>::max(); }
    bool AbortsSelf() const { return abortType == AbortType::Self || abortType == AbortType::Both; }
    bool AbortsLowerPriority() const {
        return abortType == AbortType::LowerPriority || abortType == AbortType::Both;
    }
    // True when one of its conditional children that answered would now answer differently.
    bool ConditionalAnswerChanged();

  protected:
    void OnStart() override { current_ = 0; }
    // Applies conditional aborts before the running child `current_` is ticked: aborts it and moves
    // `current_` back to where execution must go on.
    void CheckConditionalAborts();

    std::size_t current_ = 0;
};

// Runs its children in order until one fails (failure) or all succeeded (success).
class BtSequence : public BtComposite {
  public:
    static void Parameters(TaskParams<BtSequence>& p);

  protected:
    TaskStatus OnUpdate() override;
};

// Runs its children in order until one succeeds (success) or all failed (failure).
class BtSelector : public BtComposite {
  public:
    static void Parameters(TaskParams<BtSelector>& p);

  protected:
    TaskStatus OnUpdate() override;
};

// Runs every child each tick until all succeeded (success) or one failed (failure; the others are
// aborted). It takes no abort type.
class BtParallel : public BtComposite {
  protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine
