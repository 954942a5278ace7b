#pragma once
// Scene links: `ChangeScene` loads a named scene (and labels its button with the name); `OpenURL`
// opens a designer-set web link, pointed at the staging servers when the scene's staging switch is
// on.

#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "publisher/legal/scene_helpers.h"

class ChangeScene : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ChangeScene>& t) {
        t.Field("TargetScene", &ChangeScene::TargetScene).Method("SwitchScene", &ChangeScene::SwitchScene);
    }

    std::string TargetScene;

    // Replaces the loaded scenes with `TargetScene` (at the start of the next frame).
    void SwitchScene();

  protected:
    void Start() override;
};

// The link with every "www" of its host turned into "staging"; scheme, user, port, path, query and
// fragment stay as written.
std::string StagingLink(std::string_view url);

class OpenURL : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<OpenURL>& t) {
        t.Field("staging", &OpenURL::staging).Method("openURL", &OpenURL::openURL);
    }

    // No switch counts as not staging.
    engine::Ref<IsStaging> staging;

    void openURL(std::string url);
};
