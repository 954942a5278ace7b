#pragma once
// The app's folders (persistent data, read-only streaming assets, text resources) and whole-file text
// reads and writes.
//
//     std::string text, error;
//     switch (engine::Files::ReadAllText(engine::Files::PersistentDataPath() / "Save.json", text, error)) {
//         case engine::ReadResult::Ok: ...
//         case engine::ReadResult::Missing: ...   // no such file: first run
//         case engine::ReadResult::Failed: ...    // it exists but could not be read; `error` says why
//     }
//
// Text is UTF-8: a byte-order mark is dropped on read and never written. Reads are refused above
// kMaxTextFileBytes, and so is anything but a regular file (a FIFO or a device is refused without
// waiting on it). Writes are atomic: the text goes to a new side file "<file>.tmp-<unique>" in the
// same folder (created afresh, never through an existing entry), is flushed to the disk, then
// renamed over the file, so a crash leaves either the old or the new file whole; side files that an
// interrupted write left are removed by the next write of that file. Writes do not create missing
// folders.
//
// The folders are set by the app at start-up (tests use a temporary folder); an unset folder is an
// empty path. Names that come from outside (resource names) are checked by IsSafeRelativePath.
// Nothing here throws. The folder settings may be read from any thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxTextFileBytes = 16u * 1024u * 1024u;

enum class ReadResult { Ok = 0, Missing = 1, Failed = 2 };

// Static access to the app's folders and to whole text files.
class Files {
  public:
    static void SetPersistentDataPath(std::filesystem::path folder);
    static std::filesystem::path PersistentDataPath();
    static void SetStreamingAssetsPath(std::filesystem::path folder);
    static std::filesystem::path StreamingAssetsPath();
    // The folder of text resources ("content/resources"); resource NAME is the file NAME.txt in it.
    static void SetResourcesPath(std::filesystem::path folder);
    static std::filesystem::path ResourcesPath();

    // The text of resource `name` ("version", "legal/terms"). False when the name is not a safe
    // relative path, the folder is unset, or the file is missing (silently) or unreadable (logged).
    static bool TryLoadTextResource(std::string_view name, std::string& out);

    // Reads a whole file into `out` (BOM dropped). On Missing or Failed `out` is left unchanged and
    // `error` holds the reason.
    static ReadResult ReadAllText(const std::filesystem::path& path, std::string& out, std::string& error);
    static ReadResult ReadAllText(const std::filesystem::path& path, std::string& out);

    // Replaces the file with `text`, atomically (see the top of this file). False with the reason in
    // `error`; the old file is then untouched.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string& error);

    static bool Exists(const std::filesystem::path& path);

    // True for a non-empty relative path with no "..", no root, no NUL and no backslash.
    static bool IsSafeRelativePath(std::string_view name);

    // Tests only: the next writes stop after the temporary file is flushed, before the rename, as if
    // the process died there; they return false.
    static void SetInterruptBeforeRenameForTests(bool interrupt);
    // Tests only: unsets every folder and the interruption.
    static void ResetForTests();
};

}  // namespace engine
