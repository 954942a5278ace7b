#pragma once
// The decorators: one child each.
//   engine.bt.Repeater  count (int, 1), repeatForever (bool), endOnFailure (bool): runs its child
//                       again, one run per tick at most, until it ran `count` times (or forever);
//                       answers the child's last result, or failure at once with endOnFailure.
//   engine.bt.Inverter  swaps its child's success and failure.

#include <cstddef>

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"

namespace engine {

class BtDecorator : public BtParentTask {
  public:
    std::size_t MaxChildren() const override { return 1; }
};

class BtRepeater : public BtDecorator {
  public:
    BBParam<int> count{1};
    BBParam<bool> repeatForever{false};
    BBParam<bool> endOnFailure{false};

    static void Parameters(TaskParams<BtRepeater>& p);

  protected:
    void OnStart() override { runs_ = 0; }
    TaskStatus OnUpdate() override;

  private:
    int runs_ = 0;
};

class BtInverter : public BtDecorator {
  protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine
