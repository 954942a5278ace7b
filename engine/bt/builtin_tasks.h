#pragma once
// The tree tasks the engine supplies besides the composites and decorators.
//   engine.bt.Wait                  waitTime (seconds, scaled): running until that much game time
//                                   has passed since it started, then success.
//   engine.bt.CompareSharedVariable variable, compareTo: success when the two are equal (the same
//                                   type; an integer constant also fits a float or enumeration).
//   engine.bt.SetSharedVariable     variable (output), value: copies the value; success.
//   engine.bt.HasReceivedEvent      eventName: success when the tree received that event since the
//                                   conditional last ended, else failure. It listens from the
//                                   moment the tree is built, so with an abort it can cut a
//                                   running branch when the event arrives.
// Registering the composites and decorators (sequence, selector, parallel, repeater, inverter)
// happens here too.

#include <string>

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"

namespace engine {

class BtWait : public BtAction {
  public:
    BBParam<float> waitTime{1.0f};

    static void Parameters(TaskParams<BtWait>& p);

  protected:
    void OnStart() override { startedAt_ = Time(); }
    TaskStatus OnUpdate() override;

  private:
    double startedAt_ = 0.0;
};

class BtCompareSharedVariable : public BtConditional {
  public:
    BBParam<Variable> variable;
    BBParam<Variable> compareTo;

    static void Parameters(TaskParams<BtCompareSharedVariable>& p);
    bool Validate(std::string& error) override;

  protected:
    TaskStatus OnUpdate() override;
};

class BtSetSharedVariable : public BtAction {
  public:
    BBParam<Variable> variable;
    BBParam<Variable> value;

    static void Parameters(TaskParams<BtSetSharedVariable>& p);
    bool Validate(std::string& error) override;

  protected:
    TaskStatus OnUpdate() override;
};

class BtHasReceivedEvent : public BtConditional {
  public:
    BBParam<std::string> eventName;

    static void Parameters(TaskParams<BtHasReceivedEvent>& p);

  protected:
    void OnAwake() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override { received_ = false; }

  private:
    void OnTreeEvent(const std::string& name);

    bool received_ = false;
};

// Registers every engine.bt.* task.
void RegisterBuiltinBtTasks(TaskRegistry<BtTask>& registry);

}  // namespace engine
