#pragma once
// The comets and rays of the transformation show. Each is made from a template under the spawn
// point, flies out on its own when it starts and destroys its own object when it has faded out.
//
// `CometController`: fades in to 0.5 over 0.5 s and moves linearly from the spawn point to a random
// target (|x| in [600, 1799], |y| in [1000, 2999], each of random sign, drawn x, sign, y, sign) over
// a random 0.5 to 3 s (drawn after the target); then fades out over 0.25 s and is destroyed.
// `RayController`: takes scale 1 and a random roll of 0 to 360 degrees at its first tween pass,
// fades in to 0.8 over 0.25 s and stretches its x scale linearly to 10 over a random 0.5 to 3 s
// (drawn after the roll); then fades out over 0.25 s and is destroyed.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Zorbel::SelfieMode {

// A coordinate of a comet's target: a whole number in [min, max), negated on a draw above 0.5.
float RandomSignedCoordinate(int min, int maxExclusive);

class CometController : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> myRT;
    engine::Ref<engine::CanvasGroup> myCG;

    static float randomX() { return RandomSignedCoordinate(600, 1800); }
    static float randomY() { return RandomSignedCoordinate(1000, 3000); }

    static void Reflect(engine::TypeBuilder<CometController>& t) {
        t.Field("myRT", &CometController::myRT).Field("myCG", &CometController::myCG);
    }

  protected:
    void Start() override;
};

class RayController : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> myRT;
    engine::Ref<engine::CanvasGroup> myCG;

    static float randomX() { return RandomSignedCoordinate(600, 1800); }
    static float randomY() { return RandomSignedCoordinate(1000, 3000); }

    static void Reflect(engine::TypeBuilder<RayController>& t) {
        t.Field("myRT", &RayController::myRT).Field("myCG", &RayController::myCG);
    }

  protected:
    void Start() override;
};

}  // namespace Zorbel::SelfieMode
