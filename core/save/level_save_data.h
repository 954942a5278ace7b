/*
 * Holds one level's unlock flag, completion flag and star rating as independent values: no setter
 * checks or changes another field, and none raises an event, so a rule that links them belongs to
 * the caller.
 */
#pragma once
// `LevelSaveData`: the stored progress of one level, keyed by its level key.

#include <string>

#include "core/enums.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Save {

class LevelSaveData {
  public:
    LevelSaveData() = default;
    // SaveData::LevelEntry passes the map key here, so the name inside a new entry equals the key
    // it is stored under.
    explicit LevelSaveData(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    bool IsUnlocked() const { return m_isUnlocked; }
    void SetIsUnlocked(bool v) { m_isUnlocked = v; }
    bool HasBeenCompleted() const { return m_hasBeenCompleted; }
    void SetHasBeenCompleted(bool v) { m_hasBeenCompleted = v; }
    Levels::LevelRating Rating() const { return m_levelRating; }
    void SetRating(Levels::LevelRating v) { m_levelRating = v; }

    // Compares all four fields, the name included; OrderedMap's own defaulted comparison relies on
    // it.
    bool operator==(const LevelSaveData&) const = default;

    static void Reflect(engine::TypeBuilder<LevelSaveData>& t) {
        t.Field("m_name", &LevelSaveData::m_name)
            .Field("m_isUnlocked", &LevelSaveData::m_isUnlocked)
            .Field("m_hasBeenCompleted", &LevelSaveData::m_hasBeenCompleted)
            .Field("m_levelRating", &LevelSaveData::m_levelRating);
    }

  private:
    std::string m_name;
    bool m_isUnlocked = false;
    bool m_hasBeenCompleted = false;
    Levels::LevelRating m_levelRating = Levels::LevelRating::ZERO_STARS;
};

}  // namespace Zorbel::Save
