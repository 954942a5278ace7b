#pragma once
// `DFPManager`: the persistent scene component that fetches the ad-server configuration when it
// starts (up to `attempts` GETs, 0.5 s apart), picks this game's entry and initialises `DFP`, sorts
// the device into phone or tablet, and saves the play counters when the app quits. A second
// manager destroys its own object when it is created.

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "publisher/ads/dfp_configuration.h"

class DFPManager : public engine::Component {
  public:
    static constexpr const char* kConfigPath = "papi/v2/config/dfputility";

    std::string GameName;
    int TargetVersion = 0;

    DFPConfiguration Config;
    std::string ConfigURL;
    int attempts = 3;

    // The started manager, or null.
    static DFPManager* Instance() { return instance.Get(); }
    static void ResetForTests();

    engine::Routine GetConfig();
    void Initialize(const std::string& json);
    void SetPhoneOrTablet();
    static float DeviceDiagonalSizeInInches();

    static void Reflect(engine::TypeBuilder<DFPManager>& t) {
        t.Field("GameName", &DFPManager::GameName).Field("TargetVersion", &DFPManager::TargetVersion);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

  private:
    static engine::Ref<DFPManager> instance;
    static engine::Ref<DFPManager> s_created;  // the first manager made; later ones go
    bool m_duplicate = false;
};
