/*
 * Logs the value of the object it is given if that is a slider; null or another type logs nothing.
 */
#include "core/utils/button_tester.h"

#include "engine/core/log.h"

void ButtonTester::DoSomethingWithASlider(engine::Object* target) {
    if (auto* s = dynamic_cast<engine::Slider*>(target)) engine::LogInfo("Slider value: {}", s->value());
}
