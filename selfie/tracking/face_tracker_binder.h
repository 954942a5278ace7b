#pragma once
// `FaceTrackerBinder`: hands the face tracker on the same object the blend-shape bindings of the
// roster's current head, at start and on every head change.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/util/scene_singleton.h"
#include "selfie/tracking/character_bind_data.h"
#include "selfie/tracking/face_tracker.h"

namespace Zorbel::SelfieMode {

class FaceTrackerBinder : public engine::SceneSingleton<FaceTrackerBinder> {
  public:
    // One binding asset per head in value order; empty slots allowed.
    std::vector<engine::AssetRef<CharacterBindData>> m_characterBindData;

    void OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads previous);

    static void Reflect(engine::TypeBuilder<FaceTrackerBinder>& t) {
        t.Field("m_characterBindData", &FaceTrackerBinder::m_characterBindData);
    }

  protected:
    void Awake() override;
    // Subscribes to the roster's head changes. It never leaves them: the roster drops every listener
    // when it is destroyed.
    void OnEnable() override;
    void Start() override;

  private:
    engine::Ref<FaceTracker> m_tracker;
    std::map<SelfieModeHeads, engine::AssetRef<CharacterBindData>> m_selfieModeHeadToBindData;
};

}  // namespace Zorbel::SelfieMode
