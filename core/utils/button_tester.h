#pragma once
// `ButtonTester`: a test component that logs a slider's value when its button handler runs.

#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/slider.h"

class ButtonTester : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;

    void ButtonTest() { DoSomethingWithASlider(slider.Get()); }
    void DoSomethingWithASlider(engine::Object* target);

    static void Reflect(engine::TypeBuilder<ButtonTester>& t) {
        t.Field("slider", &ButtonTester::slider)
            .Method("ButtonTest", &ButtonTester::ButtonTest)
            .Method("DoSomethingWithASlider", &ButtonTester::DoSomethingWithASlider);
    }
};
