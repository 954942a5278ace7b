#pragma once
// `GetIconForReward`: the icon that a mission's reward would show if it were paid now. Missions
// reach it through `IMission::GetRewardIconUsing`, which calls the overload for their own class: a
// level goal names a reward asset of `m_allRewards` by guid, a daily or weekly mission carries a
// feed reward record. A filter or head reward previews the next locked one (what paying would
// unlock at this moment) and shows the currency icon once every one is unlocked.

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "progression/rewards/rewards.h"
#include "progression/upgrades/boosters.h"
#include "selfie/filters/filter_icon_collection.h"
#include "selfie/heads/head_icon_collection.h"

namespace Zorbel::Missions {
class Mission;
class XmlMission;
}  // namespace Zorbel::Missions

namespace Zorbel::Rewards {

class GetIconForReward : public engine::Component {
  public:
    // The asset containing all of the booster icons
    engine::AssetRef<Upgrades::BoosterIconCollection> m_boosterIconCollection;
    // The asset containing all of the filter icons
    engine::AssetRef<SelfieMode::FilterIconCollection> m_filterIconCollection;
    // The asset containing all of the head icons
    engine::AssetRef<SelfieMode::HeadIconCollection> m_headIconCollection;
    // The icon to use when currency is awarded
    engine::AssetRef<engine::Sprite> m_currencyIcon;
    // The asset containing all of the game's rewards
    engine::AssetRef<RewardCollection> m_allRewards;

    // A level goal: by the type of the reward asset its guid names. False and a null icon for a guid
    // that `m_allRewards` lacks, a booster reward asset that is not a `BoosterReward`, a star rating,
    // or a collection without that icon.
    bool GetIconFor(const Missions::Mission& mission, engine::Sprite*& icon) const;
    // A daily or weekly mission: by its feed reward's type, with the same rules; a booster reward
    // without a booster type asks for the `CURRENCY` icon. False for a mission without a reward (its
    // stored text did not read).
    bool GetIconFor(const Missions::XmlMission& mission, engine::Sprite*& icon) const;

    static void Reflect(engine::TypeBuilder<GetIconForReward>& t) {
        t.Field("m_boosterIconCollection", &GetIconForReward::m_boosterIconCollection)
            .Field("m_filterIconCollection", &GetIconForReward::m_filterIconCollection)
            .Field("m_headIconCollection", &GetIconForReward::m_headIconCollection)
            .Field("m_currencyIcon", &GetIconForReward::m_currencyIcon)
            .Field("m_allRewards", &GetIconForReward::m_allRewards);
    }

  private:
    bool FilterIcon(engine::Sprite*& icon) const;
    bool HeadIcon(engine::Sprite*& icon) const;
    bool BoosterIcon(Upgrades::BoosterType type, engine::Sprite*& icon) const;
    bool CurrencyIcon(engine::Sprite*& icon) const;
};

}  // namespace Zorbel::Rewards
