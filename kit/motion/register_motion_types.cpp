/*
 * Enters the motion components into the engine's type registry under their class names. The list
 * is written by hand, so a behaviour added to one of the three included motion headers needs its
 * own line here. Each class listed derives directly from Component, which is why that is the base
 * given throughout.
 */
#include "kit/motion/register_motion_types.h"

#include "engine/reflect/type_registry.h"
#include "kit/motion/followers.h"
#include "kit/motion/screen_followers.h"
#include "kit/motion/spinners.h"

void RegisterKitMotionTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<OrbitBehavior, Component>("OrbitBehavior");
    registry.Register<BillBoardBehavior, Component>("BillBoardBehavior");
    registry.Register<FollowBehavior, Component>("FollowBehavior");
    registry.Register<ConstrainedPanFollowBehavior, Component>("ConstrainedPanFollowBehavior");
    // Reflect in this class names ChangeDirection with the same string that its Start passes to
    // InvokeRepeating, so the two have to change together. SnapRotateBehavior has the same tie for
    // SetNewRotationTarget.
    registry.Register<AutoRotateBehavior, Component>("AutoRotateBehavior");
    registry.Register<KeepAwayBehavior, Component>("KeepAwayBehavior");
    registry.Register<LookAtBehavior, Component>("LookAtBehavior");
    registry.Register<MatchRotationBehavior, Component>("MatchRotationBehavior");
    registry.Register<MoveForward, Component>("MoveForward");
    registry.Register<PositionOverObjectBehavior, Component>("PositionOverObjectBehavior");
    registry.Register<RotateIt, Component>("RotateIt");
    registry.Register<Rotator, Component>("Rotator");
    registry.Register<RotorSpin, Component>("RotorSpin");
    registry.Register<ScaleBehavior, Component>("ScaleBehavior");
    registry.Register<SnapRotateBehavior, Component>("SnapRotateBehavior");
    registry.Register<SpinRight, Component>("SpinRight");
    registry.Register<HatSpin, Component>("HatSpin");
    registry.Register<HoveringObjectBehavior, Component>("HoveringObjectBehavior");
}
