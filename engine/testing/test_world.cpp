/*
 * Sets up the surroundings of a test world and steps it: the scaffold's constructor points the
 * data path, wall clock and random seed at test values, and its destructor clears the first two
 * and deletes the folder.
 */
#include "engine/testing/test_world.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/random.h"
#include "engine/io/files.h"

namespace engine::testing {

namespace {
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbel-test-XXXXXX").string();
    // mkdtemp writes the folder's name over the X's, so it needs a writable buffer.
    if (char* made = mkdtemp(pattern.data())) return made;
    return std::filesystem::temp_directory_path();
}
}  // namespace

WallClock::TimePoint TestWorld::DefaultUtcNow() {
    using namespace std::chrono;
    return sys_days{year{2026} / January / day{5}} + hours{12};
}

namespace detail {
TestWorldScaffold::TestWorldScaffold() : dataFolder_(MakeTempFolder()) {
    Files::SetPersistentDataPath(dataFolder_);
    WallClock::SetOverride(TestWorld::DefaultUtcNow());
    Random::InitState(12345);
}

TestWorldScaffold::~TestWorldScaffold() {
    WallClock::SetOverride(std::nullopt);
    Files::SetPersistentDataPath({});
    std::error_code ec;
    // When no folder could be made, dataFolder_ is the shared temporary folder, which must not be
    // deleted. The error code keeps remove_all from throwing inside a destructor.
    if (dataFolder_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(dataFolder_, ec);
}
}  // namespace detail

TestWorld::TestWorld() = default;
TestWorld::~TestWorld() = default;

void TestWorld::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame, so float error cannot drop one: 1 second at 0.02 gives 50.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    StepFrames(frames, dt);
}

}  // namespace engine::testing
