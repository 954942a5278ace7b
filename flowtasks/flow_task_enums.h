#pragma once
// Names of the game's enumerations as graph parameters and variables, so that a parameter of one
// enumeration refuses a variable of another.

#include <string_view>

#include "core/enums.h"
#include "core/events/game_events.h"
#include "engine/graph/common/bb_param.h"
#include "progression/ads/ad_manager.h"
#include "progression/missions/mission.h"

template <>
struct engine::EnumTypeName<Zorbel::Events::GameEvents> {
    static constexpr std::string_view name = "Zorbel.Events.GameEvents";
};
template <>
struct engine::EnumTypeName<AdType> {
    static constexpr std::string_view name = "AdType";
};
template <>
struct engine::EnumTypeName<Zorbel::Gameplay::AlienFormType> {
    static constexpr std::string_view name = "Zorbel.Gameplay.AlienFormType";
};
template <>
struct engine::EnumTypeName<Zorbel::Upgrades::UpgradeLevel> {
    static constexpr std::string_view name = "Zorbel.Upgrades.UpgradeLevel";
};
template <>
struct engine::EnumTypeName<Zorbel::Levels::LevelTypes> {
    static constexpr std::string_view name = "Zorbel.Levels.LevelTypes";
};
template <>
struct engine::EnumTypeName<Zorbel::Missions::MissionGoals> {
    static constexpr std::string_view name = "Zorbel.Missions.MissionGoals";
};
