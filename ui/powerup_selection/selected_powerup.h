#pragma once
// `SelectedPowerup`: the power-up screen. It keeps a working copy of the booster stock, shows the
// chosen booster as a copy of its button under `m_selectedBoosterParent`, and puts the chosen
// booster into the persistent carrier (the object tagged "Booster") at once. The save record's
// stock changes only at `CommitBoosterCountToSave`, which the scene's flow calls; the carried
// booster has then left the stock.
//
// One booster at most is selected: a click on a booster button first returns the current one to
// the working stock, a click on the copy only returns it. When the screen starts it empties the
// carrier, so a booster chosen on an earlier visit without a commit does not ride along for free.
//
// Each booster button gets two run-time helpers: `SetInteractable` (the button takes a click while
// its type has stock and no booster of its type is selected) and `SetNumBoosters` ("X" and the
// working stock of its type).

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/enums.h"
#include "core/save/ordered_map.h"
#include "core/save/save_data.h"
#include "engine/core/event.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/text.h"
#include "progression/upgrades/boosters.h"
#include "ui/powerup_selection/booster_button.h"

namespace Zorbel::UI::PowerupSelection {

using Upgrades::BoosterType;

class SelectedPowerup : public engine::Component {
  public:
    class SetInteractable;
    class SetNumBoosters;

    std::vector<engine::Ref<engine::SceneObject>> m_boosters;
    engine::Ref<engine::SceneObject> m_selectedBoosterParent;

    // Deselects, then selects that booster (for scene binding).
    void OnBoosterClick(engine::SceneObject* booster);
    // Writes the working stock into the save record.
    void CommitBoosterCountToSave();
    void DeselectCurrentBooster();
    void SelectBooster(engine::SceneObject* booster);

    // The working stock of a type (0 before the screen was created).
    int NumBoosters(BoosterType type) const;
    // Whether the selected booster is of that type.
    bool IsBoosterTypeSelected(BoosterType type) const;
    // The on-screen copy of the chosen booster, or null.
    engine::SceneObject* SelectedBooster() const { return m_selectedBooster.Get(); }
    engine::Event<>& OnSelectedBoosterChanged() { return m_onSelectedBoosterChanged; }

    static void Reflect(engine::TypeBuilder<SelectedPowerup>& t) {
        t.Field("m_boosters", &SelectedPowerup::m_boosters)
            .Field("m_selectedBoosterParent", &SelectedPowerup::m_selectedBoosterParent)
            .Method("OnBoosterClick", &SelectedPowerup::OnBoosterClick)
            .Method("CommitBoosterCountToSave", &SelectedPowerup::CommitBoosterCountToSave)
            .Method("DeselectCurrentBooster", &SelectedPowerup::DeselectCurrentBooster)
            .Method("SelectBooster", &SelectedPowerup::SelectBooster);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct ClickHandler {
        std::function<void()> handler;
        engine::Ref<engine::Button> button;
        engine::Subscription subscription;
    };

    void RefreshBoosterCount(Save::SaveData& save);
    void OnSaveDataModified(Save::SaveData& save);
    void Subscribe();
    void Unsubscribe();
    Upgrades::BoosterData* Carrier();
    static Upgrades::BoosterAsset* AssetOf(const engine::SceneObject& booster);

    engine::Ref<engine::SceneObject> m_selectedBooster;
    bool m_hasBoosterCounts = false;
    Save::OrderedMap<BoosterType, int> m_boosterCounts;
    std::map<int, ClickHandler> m_callbacks;  // by the button object's instance id
    engine::Event<> m_onSelectedBoosterChanged;
    std::weak_ptr<Save::SaveData> m_saveData;
};

class SelectedPowerup::SetInteractable : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable, BoosterAssetInfo>;

    engine::Ref<SelectedPowerup> m_manager;
    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<BoosterAssetInfo> m_assetInfo;

    static void Reflect(engine::TypeBuilder<SetInteractable>& t) {
        t.Field("m_manager", &SetInteractable::m_manager)
            .Field("m_selectable", &SetInteractable::m_selectable)
            .Field("m_assetInfo", &SetInteractable::m_assetInfo);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Apply();
    engine::Ref<SelectedPowerup> m_listened;
};

class SelectedPowerup::SetNumBoosters : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<BoosterAssetInfo>;

    engine::Ref<SelectedPowerup> m_manager;
    engine::Ref<engine::Text> m_textMesh;
    engine::Ref<BoosterAssetInfo> m_assetInfo;

    static void Reflect(engine::TypeBuilder<SetNumBoosters>& t) {
        t.Field("m_manager", &SetNumBoosters::m_manager)
            .Field("m_textMesh", &SetNumBoosters::m_textMesh)
            .Field("m_assetInfo", &SetNumBoosters::m_assetInfo);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Apply();
    engine::Ref<SelectedPowerup> m_listened;
};

}  // namespace Zorbel::UI::PowerupSelection
