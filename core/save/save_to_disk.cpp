/*
 * Reads and writes the record as one JSON text file. Load puts a default record in the slot first
 * and replaces it only after a full parse, so the caller gets a usable record even when the result
 * is false.
 */
#include "core/save/save_to_disk.h"

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"

namespace Zorbel::Save {

namespace {

std::filesystem::path SavePath() {
    return engine::Files::PersistentDataPath() / SaveToDisk::JSON_FILENAME;
}

void LogFailure(const char* what, const std::string& error) {
    engine::LogError("{}", what);
    engine::LogError("{}", error);
}

// Keeps the text of a file that did not parse, before anything can overwrite it.
void KeepBadFile(const std::string& text) {
    std::filesystem::path bad = SavePath();
    // Appends to the file name itself, after its extension, so the copy lies in the same folder as
    // the save.
    bad += SaveToDisk::BAD_FILE_SUFFIX;
    std::string error;
    if (!engine::Files::WriteAllText(bad, text, error))
        engine::LogWarning("Could not keep the unreadable save as {}: {}", bad.filename().string(), error);
}

}  // namespace

bool SaveToDisk::Load(std::shared_ptr<SaveData>& data) {
    data = std::make_shared<SaveData>();

    std::string text, error;
    switch (engine::Files::ReadAllText(SavePath(), text, error)) {
        case engine::ReadResult::Ok:
            break;
        case engine::ReadResult::Missing:
            return false;
        case engine::ReadResult::Failed:
            LogFailure("Failed to read JSON!", error);
            return false;
    }

    // Parsed into a second record, so a parse that fails halfway cannot leave a partly filled one
    // in the slot.
    auto record = std::make_shared<SaveData>();
    if (!engine::TryFromJson(text, *record, error)) {
        KeepBadFile(text);
        LogFailure("Failed to parse JSON!", error);
        return false;
    }
    data = std::move(record);
    return true;
}

bool SaveToDisk::Save(SaveData& data) {
    std::string text, error;
    // The write is reached only if the conversion succeeded, so a failed conversion leaves the
    // existing file untouched; error then holds the message of the step that failed.
    if (!engine::TryToJson(data, text, error) || !engine::Files::WriteAllText(SavePath(), text, error)) {
        LogFailure("Failed to write JSON!", error);
        return false;
    }
    return true;
}

}  // namespace Zorbel::Save
