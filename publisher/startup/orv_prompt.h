#pragma once
// `OrvPrompt`: a first scene that shows a full-screen image between two fades and then loads
// `nextScene`. From Start: black for 0.5 s, a 0.5 s fade to clear, 3 s clear, a 0.5 s fade back to
// black, then the load (all on scaled time). Each fade runs at least one step.

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class OrvPrompt : public engine::Component {
  public:
    static constexpr float START_DELAY = 0.5f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float HOLD_TIME = 3.0f;

    engine::Ref<engine::Image> backgroundImage;  // covers the screen
    std::string nextScene;

    static void Reflect(engine::TypeBuilder<OrvPrompt>& t) {
        t.Field("backgroundImage", &OrvPrompt::backgroundImage).Field("nextScene", &OrvPrompt::nextScene);
    }

  protected:
    void Start() override;

  private:
    engine::Routine ShowPrompt();
    void SetColor(const engine::Color& color);
};
