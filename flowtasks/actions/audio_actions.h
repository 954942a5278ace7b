#pragma once
// Graph actions on the main audio mixer; without a main mixer they do nothing and succeed.

#include <string>

#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"

namespace Zorbel::GraphTasks::Actions {

// Turns sound effects and music down to silence.
class DuckAudio : public engine::ActionTask {
  public:
    static constexpr const char* SFX_VOLUME_PARAMETER = "SFX_VOLUME";
    static constexpr const char* MUSIC_VOLUME_PARAMETER = "MUSIC_VOLUME";
    static constexpr float MIN_VOLUME = -80.0f;

  protected:
    void OnExecute() override;
};

// Turns sound effects and music back to full, each only when its preference is on.
class UnduckAudio : public engine::ActionTask {
  public:
    static constexpr const char* SFX_VOLUME_PARAMETER = "SFX_VOLUME";
    static constexpr const char* MUSIC_VOLUME_PARAMETER = "MUSIC_VOLUME";
    static constexpr float MAX_VOLUME = 0.0f;

  protected:
    void OnExecute() override;
};

class SetAudioMixerParameter : public engine::ActionTask {
  public:
    engine::BBParam<std::string> ParameterName;
    engine::BBParam<float> ParameterValue;
    static void Parameters(engine::TaskParams<SetAudioMixerParameter>& p);

  protected:
    void OnExecute() override;
};

}  // namespace Zorbel::GraphTasks::Actions
