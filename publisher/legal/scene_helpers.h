#pragma once
// Small scene helpers of the agreement flow: `LoaderRing` spins its object about the view axis on
// unscaled time (it keeps turning while the game is paused); `NextScene` loads `SceneName` from a
// button; `IsStaging` is the staging switch that the kit's link opener reads.
//
// `toggleStaging` inverts the switch whatever its argument says, as the toggle it is bound to sends
// its new state only for show. Release scenes keep `staging` off.

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class LoaderRing : public engine::Component {
  public:
    float _rotateSpeed = -270.0f;  // degrees per second

    static void Reflect(engine::TypeBuilder<LoaderRing>& t) {
        t.Field("_rotateSpeed", &LoaderRing::_rotateSpeed);
    }

  protected:
    void Update() override;
};

class NextScene : public engine::Component {
  public:
    std::string SceneName;

    void ToNextScene();

    static void Reflect(engine::TypeBuilder<NextScene>& t) {
        t.Field("SceneName", &NextScene::SceneName).Method("ToNextScene", &NextScene::ToNextScene);
    }
};

class IsStaging : public engine::Component {
  public:
    bool staging = false;

    void toggleStaging(bool toggle);

    static void Reflect(engine::TypeBuilder<IsStaging>& t) {
        t.Field("staging", &IsStaging::staging).Method("toggleStaging", &IsStaging::toggleStaging);
    }
};
