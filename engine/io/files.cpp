/*
 * Holds the app's folder paths behind one lock and reads and writes whole text files through POSIX
 * descriptors. A read opens the file, checks type and size on the open descriptor, then collects
 * the bytes and hands them over only when complete. A write sweeps old side files, fills a new
 * one, flushes and closes it, renames it over the target and then flushes the folder; that order
 * is what keeps the old file whole until the new one is complete. Failures come back as a result
 * and an error text built from errno.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// The mutex guards the three paths; setFolder and getFolder take it for each access.
struct Folders {
    std::mutex mutex;
    std::filesystem::path persistentData;
    std::filesystem::path streamingAssets;
    std::filesystem::path resources;
};

// Built on first use, so the folders can be set or read even while other static objects are still
// being initialized.
Folders& folders() {
    static Folders f;
    return f;
}

std::atomic<bool> g_interruptBeforeRename{false};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The pointer to member picks the folder, so one locked setter and one locked getter serve all
// three.
void setFolder(std::filesystem::path Folders::*member, std::filesystem::path value) {
    Folders& f = folders();
    std::lock_guard lock(f.mutex);
    f.*member = std::move(value);
}

// Returns a copy made under the lock, so a later set on another thread cannot change the path the
// caller holds.
std::filesystem::path getFolder(std::filesystem::path Folders::*member) {
    Folders& f = folders();
    std::lock_guard lock(f.mutex);
    return f.*member;
}

// Takes the error number as an argument, so it is fixed before the string building here can
// overwrite errno.
std::string describeErrno(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor when the scope ends, unless it was closed already.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now; close can report a late write failure, so writers check it.
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close reports an error, so the destructor does not close a number that
        // may by then belong to another file.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// write may take only part of the text, so the loop drops what was accepted and goes on with the
// rest. Empty text writes nothing and succeeds.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The side files of writes of `path` are "<file>.tmp-<unique>" in its folder.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

// Creates a new side file for a write of `path`: a fresh name, never an existing entry (so a link
// or a folder placed there cannot redirect or block the write). The descriptor, or -1 with errno
// set.
int createTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    std::random_device random;
    // Only a name that already exists leads to another attempt; success or a different error
    // returns at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char unique[32];
        std::snprintf(unique, sizeof unique, "%08x%08x", random(), random());
        temporary = path;
        // For "/data/Save.json" this gives "/data/Save.json.tmp-" and 16 hex digits. Staying in
        // the same folder keeps the later rename within one file system.
        temporary.replace_filename(temporaryPrefix(path) + unique);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes side files that earlier writes of `path` left behind (a process that died between the
// write and the rename). Only files and links go; a folder of that name is left alone.
void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named explicitly.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The error_code overloads keep the iteration from throwing; an error just ends the sweep, and
    // the write goes on.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::error_code typeError;
        // symlink_status does not follow links, so a link to a folder counts as a link and is
        // removed.
        if (it->symlink_status(typeError).type() == std::filesystem::file_type::directory) continue;
        ::unlink(it->path().c_str());
    }
}

// Flushes the folder entry of a rename to the disk; failures only cost durability, not atomicity.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Files::SetPersistentDataPath(std::filesystem::path folder) {
    setFolder(&Folders::persistentData, std::move(folder));
}
std::filesystem::path Files::PersistentDataPath() {
    return getFolder(&Folders::persistentData);
}

void Files::SetStreamingAssetsPath(std::filesystem::path folder) {
    setFolder(&Folders::streamingAssets, std::move(folder));
}
std::filesystem::path Files::StreamingAssetsPath() {
    return getFolder(&Folders::streamingAssets);
}

void Files::SetResourcesPath(std::filesystem::path folder) {
    setFolder(&Folders::resources, std::move(folder));
}
std::filesystem::path Files::ResourcesPath() {
    return getFolder(&Folders::resources);
}

bool Files::IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.front() == '/') return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the size, and finds an empty part.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        // Whole parts are compared, so "a..b" passes while "a/../b" does not. An empty part also
        // rejects "a//b".
        if (part.empty() || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Files::TryLoadTextResource(std::string_view name, std::string& out) {
    if (!IsSafeRelativePath(name)) {
        LogWarning("Text resource name '{}' is not a safe relative name", name);
        return false;
    }
    const std::filesystem::path folder = ResourcesPath();
    if (folder.empty()) {
        LogWarning("Text resource '{}' asked for before the resources folder was set", name);
        return false;
    }
    std::string error;
    // The extension is appended as text, so dots in the name survive: "v1.2" becomes "v1.2.txt".
    switch (ReadAllText(folder / (std::string(name) + ".txt"), out, error)) {
        case ReadResult::Ok:
            return true;
        case ReadResult::Missing:
            return false;
        case ReadResult::Failed:
            LogError("Text resource '{}' could not be read: {}", name, error);
            return false;
    }
    return false;
}

ReadResult Files::ReadAllText(const std::filesystem::path& path, std::string& out, std::string& error) {
    if (path.empty()) {
        error = "empty file path";
        return ReadResult::Failed;
    }
    // Without blocking: a FIFO or a device where a file belongs would otherwise hold the open (and
    // the game) until a writer comes. Such files are refused just below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) {
        // Saved first, because building the message may change errno, and the choice of result
        // below still needs it.
        const int e = errno;
        error = describeErrno("Cannot open", path, e);
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
        // and counts as missing too.
        return (e == ENOENT || e == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks below hold for the very file
    // that is read, even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        error = describeErrno("Cannot inspect", path, errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return ReadResult::Failed;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxTextFileBytes) {
        error = path.string() + " has " + std::to_string(info.st_size) + " bytes, over the limit of " +
                std::to_string(kMaxTextFileBytes);
        return ReadResult::Failed;
    }
    // The size is a hint: the file may change while it is read, so the loop enforces the limit too.
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = describeErrno("Cannot read", path, errno);
            return ReadResult::Failed;
        }
        if (got == 0) break;
        // Checked before appending, so the text never passes the limit; a file of exactly the
        // limit is accepted.
        if (text.size() + static_cast<std::size_t>(got) > kMaxTextFileBytes) {
            error = path.string() + " grew over the limit of " + std::to_string(kMaxTextFileBytes) +
                    " bytes while it was read";
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // The mark's three bytes still count towards the size limit, as they are dropped only after
    // the loop.
    if (std::string_view(text).starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    // The only place that touches `out`, which is why a failed read leaves it as it was.
    out = std::move(text);
    return ReadResult::Ok;
}

ReadResult Files::ReadAllText(const std::filesystem::path& path, std::string& out) {
    std::string error;
    return ReadAllText(path, out, error);
}

bool Files::WriteAllText(const std::filesystem::path& path, std::string_view text, std::string& error) {
    // A path ending in a slash, such as "saves/", has no file name and is refused here.
    if (path.empty() || !path.has_filename()) {
        error = "'" + path.string() + "' is not a file path";
        return false;
    }
    // Writes of one path must not overlap: the sweep removes matching side files without knowing
    // whether one is still in use.
    removeStaleTemporaries(path);
    std::filesystem::path temporary;
    FileDescriptor fd(createTemporary(path, temporary));
    if (!fd.Valid()) {
        error = describeErrno("Cannot create", temporary, errno);
        return false;
    }
    // The message is built first because Close and unlink can change errno. After a failed Close
    // the descriptor is already marked invalid, so it is not closed again.
    const auto fail = [&](std::string_view what) {
        error = describeErrno(what, temporary, errno);
        if (fd.Valid()) fd.Close();
        ::unlink(temporary.c_str());
        return false;
    };
    if (!writeAll(fd.Get(), text)) return fail("Cannot write");
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    if (::fsync(fd.Get()) != 0) return fail("Cannot flush");
    if (fd.Close() != 0) return fail("Cannot close");

    // Leaves the side file in place on purpose, like a process that died; the sweep of the next
    // write to this path removes it.
    if (g_interruptBeforeRename.load()) {
        error = "write of " + path.string() + " interrupted before the rename (test)";
        return false;
    }
    // rename swaps the entry in one step. The result is a new file, so it has the mode given at
    // creation, not that of the file it replaces.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = describeErrno("Cannot replace", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error_code overload a failed lookup counts as absent instead of throwing. Folders
    // count as existing too.
    return !path.empty() && std::filesystem::exists(path, ec);
}

void Files::SetInterruptBeforeRenameForTests(bool interrupt) {
    g_interruptBeforeRename = interrupt;
}

void Files::ResetForTests() {
    SetPersistentDataPath({});
    SetStreamingAssetsPath({});
    SetResourcesPath({});
    g_interruptBeforeRename = false;
}

}  // namespace engine
