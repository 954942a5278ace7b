#pragma once
// `SaveToDisk`: keeps the save record as one compact JSON file, "Save.json", in the persistent
// data folder.
//
// Load always leaves a usable record in the slot: the stored one, or the default one when the file
// is missing (silently), unreadable or does not parse (two error lines each: the fixed text, then
// the failure). A file that does not parse is first kept as "Save.json.bad", so the next save
// cannot lose it. Saves replace the file atomically, so an interrupted save leaves the previous one.

#include <memory>

#include "core/save/save_data.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Save {

class SaveToDisk : public engine::Component, public ISaveInterface {
  public:
    static constexpr const char* JSON_FILENAME = "Save.json";
    // The copy of a file that did not parse.
    static constexpr const char* BAD_FILE_SUFFIX = ".bad";

    // True only when the file was read and gave a record.
    bool Load(std::shared_ptr<SaveData>& data) override;
    bool Save(SaveData& data) override;
    bool TryValidateData(const std::shared_ptr<SaveData>& data) const { return data != nullptr; }

    static void Reflect(engine::TypeBuilder<SaveToDisk>&) {}
};

}  // namespace Zorbel::Save
