#pragma once
// Reading the files that the simulated devices take their frames and tracks from: outside input,
// read whole with a bound on the size.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine::device_files {

// False with the reason in `error` when the file is missing, unreadable or over `maxBytes`.
bool ReadBounded(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                 std::string& error);

// The path of a setting's file: below the streaming-assets folder. False (with `error`) for a name
// that is not a safe relative path.
bool StreamingAssetPath(const std::string& name, std::filesystem::path& out, std::string& error);

}  // namespace engine::device_files
