#pragma once
// `Preferences`: the app's key-value preference store, integers and strings by key.
//
// The store is the JSON object in "prefs.json" in the persistent data folder
// (`{"MUSIC_ENABLED":1,"TermsHTML":"<p>..."}`), loaded on first use. Changes stay in memory until
// `Save()`, which writes the whole file atomically (Files::WriteAllText) and flushes it to the disk.
// The world that first used the store also saves unsaved changes when it is torn down and then lets
// the store go, so the next world reads the file again; an app without a world calls `Save()`.
//
// Integers and strings are separate kinds: a key holds one value of one kind, `GetInt` on a string
// key (and `GetString` on an integer key) gives the default. A missing, unreadable or corrupt file
// starts the store empty (the last two are logged); the file is replaced at the next save. A set
// that would make the stored text larger than kMaxJsonBytes, which the reader refuses, is refused
// with an error and keeps the previous value, so the store can always be saved.
// Main thread only.

#include <string>
#include <string_view>

namespace engine {

// Static access to the preference store of the persistent data folder.
class Preferences {
  public:
    static constexpr std::string_view kFileName = "prefs.json";

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes unsaved changes; true when the file holds the store afterwards. A failure is logged
    // and the changes stay unsaved (a later save tries again).
    static bool Save();
    static bool HasUnsavedChanges();

    // Tests only: forgets the store without saving, as if the app had ended; the next use reads
    // the file again.
    static void ResetForTests();
};

}  // namespace engine
