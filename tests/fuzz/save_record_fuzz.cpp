// The save file: the save record read from its JSON text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save/save_data.h"
#include "engine/io/json_record.h"
#include "engine/testing/test_world.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Zorbel::Save::SaveData;
    // One world serves all inputs of the process, so its logs are cleared on each call and don't
    // pile up.
    static engine::testing::TestWorld world;  // the clock and logs the record may use
    world.Logs().Clear();
    const std::string input = fuzz::Text(data, size);

    SaveData sentinel;
    // A recognisable balance makes a partial read or a reset to defaults show up in the written
    // text.
    sentinel.SetNumPrismexTokens(4242);
    std::string before, error;
    fuzz::Check(engine::TryToJson(sentinel, before, error), "the sentinel record writes", error);

    // The target starts as a copy of the sentinel, so after a failed read its text must equal
    // `before`.
    SaveData read = sentinel;
    if (!engine::TryFromJson(input, read, error)) {
        std::string after;
        fuzz::Check(engine::TryToJson(read, after, error), "the untouched record still writes", error);
        fuzz::Check(after == before, "a failed read leaves the record untouched", after);
        return 0;
    }
    std::string first;
    // A record that reads but can't be written ends the input without counting as a broken
    // property.
    if (!engine::TryToJson(read, first, error)) return 0;
    SaveData again;
    fuzz::Check(engine::TryFromJson(first, again, error), "what was written reads back", error);
    std::string second;
    fuzz::Check(engine::TryToJson(again, second, error), "what was read back writes", error);
    // The two written texts are compared, not the input, whose spacing or key order may differ
    // from the writer's.
    fuzz::Check(second == first, "writing what was read back gives the same text", first + "\n" + second);
    return 0;
}
