#include "engine/bt/decorators.h"

namespace engine {

void BtRepeater::Parameters(TaskParams<BtRepeater>& p) {
    p.In("count", &BtRepeater::count)
        .In("repeatForever", &BtRepeater::repeatForever)
        .In("endOnFailure", &BtRepeater::endOnFailure);
}

TaskStatus BtRepeater::OnUpdate() {
    const TaskStatus s = Run(*children.front());
    if (s == TaskStatus::Running) return s;
    ++runs_;
    if (s == TaskStatus::Failure && endOnFailure.Value()) return s;
    if (!repeatForever.Value() && runs_ >= count.Value()) return s;
    // The next run starts on the next tick, so that an instantaneous child cannot spin.
    return TaskStatus::Running;
}

TaskStatus BtInverter::OnUpdate() {
    const TaskStatus s = Run(*children.front());
    if (s == TaskStatus::Success) return TaskStatus::Failure;
    if (s == TaskStatus::Failure) return TaskStatus::Success;
    return s;
}

}  // namespace engine
