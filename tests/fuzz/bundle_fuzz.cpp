// Content bundles and their manifest: the bundle document read and checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bundles/bundle_document.h"
#include "engine/io/json_record.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::Text(data, size);
    engine::BundleDocument read;
    read.name = "sentinel";
    read.bundles.push_back({"kept", std::string(64, '0')});
    std::string error;
    if (!engine::TryReadBundle(input, read, error)) {
        fuzz::Check(read.name == "sentinel" && read.bundles.size() == 1 && !read.HoldsContent(),
                    "a failed read leaves the document untouched", error);
        return 0;
    }
    // Each file of the bundle is text that the content reader accepts.
    for (const auto* files : {&read.scenes, &read.templates, &read.assets}) {
        for (const engine::BundleFile& file : *files) {
            engine::Json value;
            fuzz::Check(engine::TryParseJson(file.text, value, error), "a bundle's file reads back",
                        file.file);
        }
    }
    return 0;
}
