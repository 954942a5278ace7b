#pragma once
// `Shader`: the engine's shader programs. Nothing is compiled ahead of time headless, so warming
// them up has nothing to do; a level calls it before it lifts its loading screen.

namespace engine {

class Shader {
  public:
    static void WarmupAllShaders() {}
};

}  // namespace engine
