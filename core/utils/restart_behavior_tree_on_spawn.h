#pragma once
// `RestartBehaviorTreeOnSpawn`: restarts the behaviour tree of its object, with the tree's
// variables reset, each time the pool spawns the object again.

#include "engine/bt/behavior_tree.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Utils {

class RestartBehaviorTreeOnSpawn : public engine::Component {
  public:
    // The pool's spawned message: turns the tree's reset-on-restart option on, disables and enables
    // the tree (which restarts it with its variables reset), then turns the option off again.
    void OnSpawned();

    static void Reflect(engine::TypeBuilder<RestartBehaviorTreeOnSpawn>& t) {
        t.Method("OnSpawned", &RestartBehaviorTreeOnSpawn::OnSpawned);
    }

  protected:
    // The tree of its own object, taken when created.
    void Awake() override;

  private:
    engine::Ref<engine::BehaviorTree> m_behaviorTree;
};

}  // namespace Zorbel::Utils
