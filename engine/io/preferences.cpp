/*
 * Keeps int and string settings in memory and stores them as one JSON object in a file of the
 * persistent data folder. The public calls, apart from ResetForTests, go through loadedStore,
 * which finds the current world's store, reads its file on first use and changes files when the
 * folder moves. A change only marks the store dirty; Save, a folder move or the end of the store
 * writes it out. A running byte count follows the entries, so the size limit can be checked on
 * each change without serializing everything.
 */
#include "engine/io/preferences.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/world_context.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/io/limits.h"

namespace engine {

namespace {

using Value = std::variant<int, std::string>;

// The preferences of one world (a world service). Unsaved changes are written when the world goes.
struct Store final : WorldService {
    bool loaded = false;
    // Set by each accepted change and cleared only by a successful write or when the store is read
    // or reset.
    bool dirty = false;
    std::filesystem::path file;  // the file the entries were read from; empty when the folder was unset
    std::map<std::string, Value, std::less<>> entries;
    std::size_t entryBytes = 0;  // the stored text of every entry, as written, without separators

    ~Store() override;
};

Store& store() {
    if (WorldContext* world = WorldContext::CurrentOrLog("Preferences"))
        return world->GetOrAddService<Store>();
    // Because loaded is cleared, loadedStore reads the file afresh on each such call.
    static Store detached;  // with no world nothing is kept from one call to the next
    detached.loaded = false;
    detached.dirty = false;
    detached.file.clear();
    detached.entries.clear();
    detached.entryBytes = 0;
    return detached;
}

// An empty result means that the folder is unset; readStore and writeStore both test for it.
std::filesystem::path currentFile() {
    const std::filesystem::path folder = Files::PersistentDataPath();
    return folder.empty() ? std::filesystem::path() : folder / Preferences::kFileName;
}

void forget(Store& s) {
    s.loaded = false;
    s.dirty = false;
    s.file.clear();
    s.entries.clear();
    s.entryBytes = 0;
}

// Measures by serializing, so quotes and escapes count: a"b takes 6 bytes, as "a\"b". The dump
// settings must match those in writeStore, or the running count drifts from the real size.
std::size_t storedTextSize(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace).size();
}

// The bytes of `"key":value` in the written store.
std::size_t storedEntrySize(std::string_view key, const Value& value) {
    const std::size_t valueSize = std::visit(
        [](const auto& v) -> std::size_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
                return std::to_string(v).size();
            } else {
                return storedTextSize(v);
            }
        },
        value);
    // The 1 is the colon.
    return storedTextSize(std::string(key)) + 1 + valueSize;
}

// The written store's size: the braces, the entries and a comma between each two.
std::size_t storedSize(std::size_t entryBytes, std::size_t entryCount) {
    // For {"a":1,"b":"x"} the entries take 5 and 7 bytes, so the size is 2 + 12 + 1 = 15. An empty
    // store is 2, the bare braces.
    return 2 + entryBytes + (entryCount > 0 ? entryCount - 1 : 0);
}

bool writeStore(Store& s) {
    if (s.file.empty()) {
        LogError("Preferences not saved: the persistent data folder is not set");
        return false;
    }
    std::string text;
    try {
        Json document = Json::object();
        for (const auto& entry : s.entries)
            std::visit([&](const auto& v) { document[entry.first] = v; }, entry.second);
        // Text that is not UTF-8 (a downloaded page kept as a string) is stored with replacement
        // characters rather than failing the whole save.
        text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        LogError("Preferences not saved: {}", e.what());
        return false;
    }
    // The same limit that TryParseJson applies on reading, so a file that could not be loaded
    // again is not written.
    if (text.size() > kMaxJsonBytes) {
        LogError("Preferences not saved: {} bytes is over the limit of {} bytes", text.size(), kMaxJsonBytes);
        return false;
    }
    std::string error;
    if (!Files::WriteAllText(s.file, text, error)) {
        LogError("Preferences not saved: {}", error);
        return false;
    }
    // Reached only after the file was replaced; a failed save leaves the store dirty, so a later
    // Save tries again.
    s.dirty = false;
    return true;
}

void readStore(Store& s, const std::filesystem::path& file) {
    s.entries.clear();
    s.entryBytes = 0;
    s.dirty = false;
    s.file = file;
    // Set before the file is read, so a missing or corrupt file gives an empty loaded store and is
    // not read again on each call.
    s.loaded = true;
    if (file.empty()) {
        LogWarning("Preferences used before the persistent data folder was set; they start empty");
        return;
    }
    std::string text, error;
    switch (Files::ReadAllText(file, text, error)) {
        case ReadResult::Ok:
            break;
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            LogError("Preferences could not be read, starting empty: {}", error);
            return;
    }
    Json document;
    if (!TryParseJson(text, document, error)) {
        LogError("Preferences file {} is corrupt, starting empty: {}", file.string(), error);
        return;
    }
    if (!document.is_object()) {
        LogError("Preferences file {} is corrupt, starting empty: it does not hold an object", file.string());
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            const auto [at, added] = s.entries.emplace(key, value.get<std::string>());
            if (added) s.entryBytes += storedEntrySize(at->first, at->second);
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            const auto [at, added] = s.entries.emplace(key, value.get<int>());
            if (added) s.entryBytes += storedEntrySize(at->first, at->second);
        } else {
            LogWarning("Preferences key '{}' holds {}, which is neither an int nor a string; it is dropped",
                       key, value.dump());
        }
    }
}

Store::~Store() {
    if (!dirty) return;
    // A test world removes its temporary folder before its services go.
    if (Files::Exists(file.parent_path())) {
        writeStore(*this);
    } else {
        LogWarning("Unsaved preferences dropped: the folder {} is gone", file.parent_path().string());
    }
}

Store& loadedStore() {
    Store& s = store();
    const std::filesystem::path file = currentFile();
    // The path is compared on each call, so a new folder takes effect at the next use of the
    // preferences.
    if (s.loaded && s.file != file) {
        // The persistent data folder moved: the changes belong to the old file.
        if (s.dirty && !s.file.empty()) writeStore(s);
        // Runs whether or not the write succeeded. Changes made while the folder was unset have no
        // file to go to and are discarded here.
        forget(s);
    }
    if (!s.loaded) readStore(s, file);
    return s;
}

// A change that would make the stored text larger than its reader accepts is refused here, so
// that every later save can still be written and read back.
void change(std::string_view key, Value value) {
    Store& s = loadedStore();
    auto it = s.entries.find(key);
    // A new key replaces nothing, so its old size is 0 and the entry count below grows by one.
    const std::size_t oldSize = it == s.entries.end() ? 0 : storedEntrySize(key, it->second);
    const std::size_t newSize = storedEntrySize(key, value);
    const std::size_t count = s.entries.size() + (it == s.entries.end() ? 1 : 0);
    // The old size is taken off first, so the unsigned sum cannot wrap. Changing "a":1 to "a":100
    // in a store of two entries with 12 bytes gives 12 - 5 + 7 = 14, and 17 with braces and comma.
    const std::size_t total = storedSize(s.entryBytes - oldSize + newSize, count);
    if (total > kMaxJsonBytes) {
        LogError("Preferences key '{}' not changed: the store would be {} bytes, over the limit of {} bytes",
                 key.substr(0, 64), total, kMaxJsonBytes);
        // The old value, the byte count and the dirty flag all stay as they were; the caller
        // learns of the refusal only through the log.
        return;
    }
    if (it == s.entries.end()) {
        s.entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    s.entryBytes = s.entryBytes - oldSize + newSize;
    s.dirty = true;
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    const Store& s = loadedStore();
    return s.entries.find(key) != s.entries.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Store& s = loadedStore();
    const auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    // There is no conversion between types: a key that holds the string "7" gives the default
    // here, and GetString treats an int the same way.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
    change(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Store& s = loadedStore();
    const auto it = s.entries.find(key);
    if (it == s.entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    change(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = loadedStore();
    const auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    // Must come before the erase, which invalidates the iterator.
    s.entryBytes -= storedEntrySize(it->first, it->second);
    s.entries.erase(it);
    s.dirty = true;
}

void Preferences::DeleteAll() {
    Store& s = loadedStore();
    s.entries.clear();
    s.entryBytes = 0;
    // The file keeps its old contents until the next write.
    s.dirty = true;
}

bool Preferences::Save() {
    Store& s = loadedStore();
    // With nothing changed this succeeds without touching the disk.
    return !s.dirty || writeStore(s);
}

bool Preferences::HasUnsavedChanges() {
    return loadedStore().dirty;
}

void Preferences::ResetForTests() {
    // Uses store, not loadedStore, so no file is read or written: unsaved changes are thrown away
    // and the next call loads the file again.
    forget(store());
}

}  // namespace engine
