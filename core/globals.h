#pragma once
// `Globals`: the static hub. Made on first use, it builds, in order, the event bus, the default
// save record (through the record's builder) and the twelve value lists.

#include <array>
#include <memory>

#include "core/enums.h"
#include "core/events/event_dispatcher.h"
#include "core/save/save_data.h"

class Globals {
  public:
    static Zorbel::Events::EventDispatcher& EventDispatcher();

    // The current record. A load or a clear replaces it; hold `SaveDataPtr()` to keep a record
    // that you subscribed to alive until you unsubscribe.
    static Zorbel::Save::SaveData& SaveData();
    static const std::shared_ptr<Zorbel::Save::SaveData>& SaveDataPtr();
    static void SetSaveData(std::shared_ptr<Zorbel::Save::SaveData> data);

    static const auto& Achievements() { return Zorbel::EnumLists::Achievements; }
    static const auto& AlienFormTypes() { return Zorbel::EnumLists::AlienFormTypes; }
    static const auto& BoosterTypes() { return Zorbel::EnumLists::BoosterTypes; }
    static const auto& BossCharacters() { return Zorbel::EnumLists::BossCharacters; }
    static const auto& Chapters() { return Zorbel::EnumLists::Chapters; }
    static const auto& Elements() { return Zorbel::EnumLists::Elements; }
    static const auto& GoalTypes() { return Zorbel::EnumLists::GoalTypes; }
    static const auto& LevelTypes() { return Zorbel::EnumLists::LevelTypes; }
    static const auto& PickupTypes() { return Zorbel::EnumLists::PickupTypes; }
    static const auto& SelfieModeFilters() { return Zorbel::EnumLists::SelfieModeFilters; }
    static const auto& SelfieModeHeads() { return Zorbel::EnumLists::SelfieModeHeads; }
    static const auto& Statuses() { return Zorbel::EnumLists::Statuses; }

    // Tests only: drops the hub, so the next use builds a new bus and a new default record.
    static void ResetForTests();

    struct Hub;

  private:
    static Hub& Instance();
};
