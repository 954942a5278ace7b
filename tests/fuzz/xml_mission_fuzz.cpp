// The mission feed and its cache: element-name XML read into the mission collection.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/xml/mission.h"
#include "engine/io/xml_element.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Zorbel::XML::MissionCollection;
    const std::string input = fuzz::Text(data, size);

    MissionCollection sentinel;
    sentinel.StartDate = std::chrono::year{2031} / 7 / 14;
    sentinel.Missions.resize(2);
    MissionCollection read = sentinel;
    std::string error;
    if (!engine::TryXmlRead(input, read, error)) {
        fuzz::Check(read == sentinel, "a failed read leaves the record untouched", error);
        fuzz::Check(!error.empty(), "a failed read says why");
        return 0;
    }
    std::string first;
    if (!engine::TryXmlWrite(read, first, error)) {
        // Only a value the writer cannot spell (an unnamed enumeration, past the size limit).
        return 0;
    }
    MissionCollection again;
    fuzz::Check(engine::TryXmlRead(first, again, error), "what was written reads back", error);
    fuzz::Check(again == read, "what was written reads back to the same record", first);
    std::string second;
    fuzz::Check(engine::TryXmlWrite(again, second, error), "what was read back writes", error);
    fuzz::Check(second == first, "writing what was read back gives the same text", second);
    return 0;
}
