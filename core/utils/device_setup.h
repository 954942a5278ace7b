#pragma once
// Components that set device options when their scene starts: orientation, quality level and the
// screen's sleep time-out.

#include "engine/device/device_profile.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Utils {

enum class SleepTimeoutMode { NEVER_SLEEP = 0, SYSTEM_SETTING = 1 };

// Portrait (either way up) becomes landscape left.
class ForceOrientationToLandscape : public engine::Component {
  protected:
    void Start() override;
};

class SetOrientationOnStart : public engine::Component {
  public:
    engine::ScreenOrientation m_targetOrientation = engine::ScreenOrientation::Portrait;
    static void Reflect(engine::TypeBuilder<SetOrientationOnStart>& t) {
        t.Field("m_targetOrientation", &SetOrientationOnStart::m_targetOrientation);
    }

  protected:
    void Start() override;
};

// Lowest quality on devices with less than 512 MB of memory.
class SetQualityLevelLow : public engine::Component {
  protected:
    void Start() override;
};

class SetSleepTimeoutOnStart : public engine::Component {
  public:
    SleepTimeoutMode m_mode = SleepTimeoutMode::NEVER_SLEEP;
    static void Reflect(engine::TypeBuilder<SetSleepTimeoutOnStart>& t) {
        t.Field("m_mode", &SetSleepTimeoutOnStart::m_mode);
    }

  protected:
    void Start() override;
};

}  // namespace Zorbel::Utils
