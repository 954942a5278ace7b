#pragma once
// `BaseState`: the base of the selfie screen's states. Each state owns a canvas group that it
// hides when it starts and fades in and out through zero-length tweens; the group takes input only
// once a fade in has completed.

#include <set>
#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"

namespace Zorbel::SelfieMode {

class BaseState : public engine::Component {
  public:
    bool usesTracking = false;  // kept for scene data; nothing reads it
    engine::Ref<engine::CanvasGroup> myCG;

    virtual void OnStart();
    virtual void OnUpdate();
    virtual void OnStop();

    void FadeIn();
    void FadeOut();
    static void ToggleCanvasGroup(engine::CanvasGroup* group, bool state);

    static void Reflect(engine::TypeBuilder<BaseState>& t) {
        t.Field("usesTracking", &BaseState::usesTracking)
            .Field("myCG", &BaseState::myCG)
            .Method("FadeIn", &BaseState::FadeIn)
            .Method("FadeOut", &BaseState::FadeOut);
    }

  protected:
    void Start() override;
    // Logs once per field name that the field is empty.
    void WarnMissing(const char* field);

  private:
    std::set<std::string> warned_;
};

}  // namespace Zorbel::SelfieMode
