// The preference store: its file read on first use, then saved and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/testing/test_world.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Saves the loaded store whatever it holds (a key set and deleted makes it unsaved) and returns
// the file's text.
std::string SaveAndRead(const std::filesystem::path& file) {
    engine::Preferences::SetInt("fuzz.touch", 1);
    engine::Preferences::DeleteKey("fuzz.touch");
    fuzz::Check(engine::Preferences::Save(), "a store that was read can be saved");
    std::string text, error;
    fuzz::Check(engine::Files::ReadAllText(file, text, error) == engine::ReadResult::Ok,
                "the saved store reads", error);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::testing::TestWorld world;
    world.Logs().Clear();
    const std::filesystem::path file = engine::Files::PersistentDataPath() / engine::Preferences::kFileName;
    std::string error;
    fuzz::Check(engine::Files::WriteAllText(file, fuzz::Text(data, size), error), "the input is placed",
                error);

    engine::Preferences::ResetForTests();
    const std::string first = SaveAndRead(file);
    engine::Preferences::ResetForTests();
    const std::string second = SaveAndRead(file);
    fuzz::Check(second == first, "a saved store reads back and saves to the same text",
                first + "\n" + second);
    engine::Preferences::ResetForTests();
    return 0;
}
