#pragma once
// `TriggerCollection`: the list of condition assets, looked up by their identifier (the asset
// file's "guid"). The table is built from the list, in list order, on the first look-up.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "gameplay/triggers/trigger_assets.h"

namespace Zorbel::Triggers {

class TriggerCollection : public engine::DataAsset {
  public:
    // An Array of BaseTriggerAsset references.
    std::vector<engine::AssetRef<BaseTriggerAsset>> m_triggers;

    // Whether a listed asset has that identifier; `asset` is it, or null. Empty entries are left
    // out; of two assets with one identifier the first is kept, with a warning.
    bool TryGetBaseTriggerAsset(const std::string& guid, BaseTriggerAsset*& asset) const;

    // A new collection holding these assets (an authoring aid).
    static std::unique_ptr<TriggerCollection> Make(const std::vector<BaseTriggerAsset*>& triggers);

    static void Reflect(engine::TypeBuilder<TriggerCollection>& t) {
        t.Field("m_triggers", &TriggerCollection::m_triggers);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<std::string, engine::AssetRef<BaseTriggerAsset>> m_guidToBaseTriggerAsset;
};

}  // namespace Zorbel::Triggers
