#include "engine/testing/test_world.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/random.h"

namespace engine::testing {

namespace {
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbel-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return std::filesystem::temp_directory_path();
}
}  // namespace

WallClock::TimePoint TestWorld::DefaultUtcNow() {
    using namespace std::chrono;
    return sys_days{year{2026} / January / day{5}} + hours{12};
}

TestWorld::TestWorld() : dataFolder_(MakeTempFolder()) {
    WallClock::SetOverride(DefaultUtcNow());
    Random::InitState(12345);
}

TestWorld::~TestWorld() {
    WallClock::SetOverride(std::nullopt);
    std::error_code ec;
    if (dataFolder_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(dataFolder_, ec);
}

void TestWorld::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    StepFrames(frames, dt);
}

}  // namespace engine::testing
