/*
 * Decides which child of a composite runs on each tick. Sequence and selector first let
 * conditional aborts move current_ back, then run children from current_ onward until one gives a
 * result that stops them. Parallel ignores current_ and goes through its children on each tick.
 */
#include "engine/bt/composites.h"

namespace engine {

bool BtComposite::ConditionalAnswerChanged() {
    for (const auto& child : children) {
        if (dynamic_cast<BtConditional*>(child.get()) && AnswerChanged(*child)) return true;
    }
    return false;
}

void BtComposite::CheckConditionalAborts() {
    // Only a running child can be interrupted; on the tick that enters the composite there is none
    // yet.
    if (current_ >= children.size() || !children[current_]->IsRunning()) return;
    for (std::size_t i = 0; i < current_; ++i) {
        BtTask& earlier = *children[i];
        bool changed = false;
        if (dynamic_cast<BtConditional*>(&earlier)) {
            // A direct conditional obeys this composite's abort type, while an earlier composite
            // child obeys its own.
            changed = AbortsSelf() && AnswerChanged(earlier);
        } else if (auto* composite = dynamic_cast<BtComposite*>(&earlier)) {
            changed = composite->AbortsLowerPriority() && composite->ConditionalAnswerChanged();
        }
        if (changed) {
            // The abort comes first because current_ still names the running child. With child 2
            // running and child 0 changed, child 2 ends, current_ becomes 0 and the caller's loop
            // goes on from there in the same tick.
            Abort(*children[current_]);
            current_ = i;
            return;
        }
    }
}

void BtSequence::Parameters(TaskParams<BtSequence>& p) {
    p.Field("abortType", &BtSequence::abortType);
}

TaskStatus BtSequence::OnUpdate() {
    CheckConditionalAborts();
    for (; current_ < children.size(); ++current_) {
        const TaskStatus s = Run(*children[current_]);
        // Returning leaves current_ on this child, so a Running one is resumed next tick without
        // repeating the earlier ones.
        if (s != TaskStatus::Success) return s;
    }
    return TaskStatus::Success;
}

void BtSelector::Parameters(TaskParams<BtSelector>& p) {
    p.Field("abortType", &BtSelector::abortType);
}

TaskStatus BtSelector::OnUpdate() {
    CheckConditionalAborts();
    for (; current_ < children.size(); ++current_) {
        const TaskStatus s = Run(*children[current_]);
        if (s != TaskStatus::Failure) return s;
    }
    return TaskStatus::Failure;
}

TaskStatus BtParallel::OnUpdate() {
    bool allSucceeded = true;
    for (const auto& child : children) {
        // Run would enter a completed child again, so without this skip an early success would
        // start over while its siblings still run.
        if (child->Status() == TaskStatus::Success) continue;  // finished in this run
        const TaskStatus s = Run(*child);
        if (s == TaskStatus::Failure) {
            for (const auto& other : children) Abort(*other);
            return TaskStatus::Failure;
        }
        if (s != TaskStatus::Success) allSucceeded = false;
    }
    return allSucceeded ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace engine
