/*
 * Builds the path of a file below the streaming-assets folder from a setting's name, and reads a
 * file whole into memory under a byte limit that the caller gives. Both functions return false
 * with the reason in `error` and leave `out` as it was, so a caller can chain them with && and
 * report one message.
 */
#include "engine/render/devices/device_files.h"

#include <fstream>
#include <system_error>

#include "engine/io/files.h"

namespace engine::device_files {

bool ReadBounded(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                 std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path.string() + " has " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    // The buffer is allocated only after the size check, so `maxBytes` also bounds the memory
    // taken here.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may have changed since its size was taken: what was read is what counts, and a file
    // that grew past the bound is refused.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that shrank has already hit its end, so peek gives eof and the shorter content is
    // accepted.
    if (in.peek() != std::char_traits<char>::eof()) {
        error = path.string() + " grew while it was read";
        return false;
    }
    out = std::move(bytes);
    return true;
}

bool StreamingAssetPath(const std::string& name, std::filesystem::path& out, std::string& error) {
    if (!Files::IsSafeRelativePath(name)) {
        error = "'" + name + "' is not a relative path inside the streaming-assets folder";
        return false;
    }
    out = Files::StreamingAssetsPath() / name;
    return true;
}

}  // namespace engine::device_files
