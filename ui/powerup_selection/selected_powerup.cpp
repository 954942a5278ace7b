/*
 * Lets the player hold one booster at a time. A click puts a copy of the booster's button under
 * the selected parent, takes one off a working count and stores the asset in a carrier object that
 * outlives the scene. The working counts are filled from the save record and go back to it only
 * through CommitBoosterCountToSave. Refreshing, selecting and deselecting each raise the change
 * event, on which the two nested components update their button. Awake has to run before Start,
 * which attaches the handlers built there.
 */
#include "ui/powerup_selection/selected_powerup.h"

#include <string>

#include "core/globals.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/world.h"

namespace Zorbel::UI::PowerupSelection {

using Upgrades::BoosterAsset;
using Upgrades::BoosterData;

namespace {
// Only a label for the created object; the carrier is looked up by its tag.
constexpr const char* kCarrierName = "Booster Data (Singleton)";
}  // namespace

// ---- SelectedPowerup --------------------------------------------------------------------------

void SelectedPowerup::Awake() {
    // Gives each listed type an entry of 0 until Start reads the real counts from the save.
    m_boosterCounts.Clear();
    for (BoosterType type : {BoosterType::DAMAGE, BoosterType::DEFENSE, BoosterType::SPEED,
                             BoosterType::CURRENCY, BoosterType::ENERGY})
        m_boosterCounts.Set(type, 0);
    m_hasBoosterCounts = true;

    m_callbacks.clear();
    for (const engine::Ref<engine::SceneObject>& entry : m_boosters) {
        engine::SceneObject* booster = entry.Get();
        if (!booster) continue;
        engine::Ref<engine::SceneObject> target(booster);
        ClickHandler& slot = m_callbacks[booster->GetInstanceID()];
        // The handler keeps a Ref and resolves it at click time. Deselecting comes first, so a
        // click on another booster replaces the selection.
        slot.handler = [this, target] {
            DeselectCurrentBooster();
            SelectBooster(target.Get());
        };
    }
}

void SelectedPowerup::Start() {
    for (const engine::Ref<engine::SceneObject>& entry : m_boosters) {
        engine::SceneObject* booster = entry.Get();
        if (!booster) continue;
        auto& interactable = booster->AddComponent<SetInteractable>();
        // The manager has to be set before the new component's Start, which subscribes to it; its
        // Awake does not read it.
        interactable.m_manager.Reset(this);
        auto& count = booster->AddComponent<SetNumBoosters>();
        count.m_manager.Reset(this);
        if (auto* parts = booster->GetComponent<BoosterComponents>(); parts && parts->BoosterText())
            count.m_textMesh.Reset(parts->BoosterText()->GetComponent<engine::Text>());

        auto found = m_callbacks.find(booster->GetInstanceID());
        engine::Button* button = booster->GetComponent<engine::Button>();
        if (found == m_callbacks.end() || !button) {
            engine::LogWarning("SelectedPowerup on '{}': the booster '{}' has no button to click",
                               GetSceneObject().Name(), booster->Name());
            continue;
        }
        found->second.button.Reset(button);
        // The subscription is kept because OnDestroy needs it to remove this listener again.
        found->second.subscription = button->onClick.AddListener(found->second.handler, this);
    }

    // A booster left in the carrier by an earlier visit that was not committed is still in the
    // saved stock: the screen opens with nothing selected and the full stock.
    if (engine::SceneObject* tagged = GetWorld().FindWithTag(Upgrades::BOOSTER_TAG))
        if (auto* carried = tagged->GetComponent<BoosterData>()) carried->SetBooster(nullptr);

    // The first fill is done by hand, since the subscription reports only later changes of the
    // save.
    RefreshBoosterCount(Globals::SaveData());
    Subscribe();
}

void SelectedPowerup::OnDestroy() {
    for (auto& [id, callback] : m_callbacks)
        if (engine::Button* button = callback.button.Get())
            button->onClick.RemoveListener(callback.subscription);
    m_callbacks.clear();
    Unsubscribe();
}

void SelectedPowerup::Subscribe() {
    const std::shared_ptr<Save::SaveData>& record = Globals::SaveDataPtr();
    if (!record) return;
    record->OnSaveDataModified().AddListener(this, &SelectedPowerup::OnSaveDataModified);
    // Remembers which record was subscribed to, without keeping it alive, so that Unsubscribe
    // works on that one even if the global record has been replaced.
    m_saveData = record;
}

void SelectedPowerup::Unsubscribe() {
    // If the record is already gone, lock gives null and there is nothing to remove; a second call
    // does nothing for the same reason.
    if (std::shared_ptr<Save::SaveData> record = m_saveData.lock())
        record->OnSaveDataModified().RemoveListener(this, &SelectedPowerup::OnSaveDataModified);
    m_saveData.reset();
}

void SelectedPowerup::OnSaveDataModified(Save::SaveData& save) {
    RefreshBoosterCount(save);
}

// Rebuilds the working counts as purchased minus the one selected. With 3 of a type purchased and
// that type selected the count is 2; unselected types show their full stock. This keeps a
// selection in progress intact when the save changes.
void SelectedPowerup::RefreshBoosterCount(Save::SaveData& save) {
    if (!m_hasBoosterCounts) return;
    for (BoosterType type : Globals::BoosterTypes())
        m_boosterCounts.Set(type,
                            save.GetNumPurchasedBoostersOfType(type) - (IsBoosterTypeSelected(type) ? 1 : 0));
    m_onSelectedBoosterChanged.Invoke();
}

int SelectedPowerup::NumBoosters(BoosterType type) const {
    return m_boosterCounts.Get(type);
}

// Reads the type from the selected copy's own BoosterAssetInfo; with nothing selected the answer
// is false for each type.
bool SelectedPowerup::IsBoosterTypeSelected(BoosterType type) const {
    const engine::SceneObject* selected = m_selectedBooster.Get();
    const BoosterAsset* asset = selected ? AssetOf(*selected) : nullptr;
    return asset && asset->Type() == type;
}

BoosterAsset* SelectedPowerup::AssetOf(const engine::SceneObject& booster) {
    const BoosterAssetInfo* info = booster.GetComponent<BoosterAssetInfo>();
    return info ? info->Asset() : nullptr;
}

// Finds the carrier by tag or creates it, and adds BoosterData to a tagged object that lacks it.
// It does not return null, so callers use the result unchecked.
BoosterData* SelectedPowerup::Carrier() {
    engine::World& world = GetWorld();
    if (engine::SceneObject* tagged = world.FindWithTag(Upgrades::BOOSTER_TAG)) {
        if (auto* found = tagged->GetComponent<BoosterData>()) return found;
        return &tagged->AddComponent<BoosterData>();
    }
    engine::SceneObject& holder = world.CreateObject(kCarrierName, nullptr, false);
    holder.SetTag(Upgrades::BOOSTER_TAG);
    world.DontDestroyOnLoad(&holder);
    auto& made = holder.AddComponent<BoosterData>();
    // Activated last, once the tag, the persistence across scene loads and the BoosterData are in
    // place.
    holder.SetActive(true);
    return &made;
}

void SelectedPowerup::OnBoosterClick(engine::SceneObject* booster) {
    // Hands the old booster back to its count before the new one is taken, so at most one is held.
    DeselectCurrentBooster();
    SelectBooster(booster);
}

void SelectedPowerup::SelectBooster(engine::SceneObject* booster) {
    if (!booster) return;
    BoosterAsset* asset = AssetOf(*booster);
    engine::SceneObject* parent = m_selectedBoosterParent.Get();
    // Checked before anything is created, so a refusal changes neither the counts nor the carrier.
    if (!asset || !parent) {
        engine::LogWarning("SelectedPowerup on '{}': '{}' cannot be selected ({})", GetSceneObject().Name(),
                           booster->Name(),
                           asset ? "no place for the selected booster" : "it has no booster");
        return;
    }
    engine::SceneObject* copy = engine::Instantiate(*booster, parent->GetTransform().Position(),
                                                    engine::Identity(), &parent->GetTransform());
    if (!copy) return;
    // SetInteractable switches a control off while its type is selected, but the copy has to stay
    // clickable: its click is what deselects.
    if (auto* interactable = copy->GetComponent<SetInteractable>()) GetWorld().Destroy(interactable);
    if (auto* parts = copy->GetComponent<BoosterComponents>()) {
        if (engine::SceneObject* selected = parts->Selected()) selected->SetActive(true);
        if (engine::SceneObject* text = parts->BoosterText()) text->SetActive(false);
    }
    if (auto* button = copy->GetComponent<engine::Button>()) {
        button->onClick.AddListener(this, &SelectedPowerup::DeselectCurrentBooster);
        button->targetGraphic.Reset();
    }
    // Set before the event below, because the listeners ask IsBoosterTypeSelected.
    m_selectedBooster.Reset(copy);
    // Takes the selected one off the working count, for example from 3 to 2;
    // DeselectCurrentBooster adds it back. The save is not touched here.
    if (m_hasBoosterCounts) m_boosterCounts.Set(asset->Type(), m_boosterCounts.Get(asset->Type()) - 1);
    Carrier()->SetBooster(asset);
    m_onSelectedBoosterChanged.Invoke();
}

// The reverse of SelectBooster. With nothing selected it returns without raising the event. The
// asset is read from the copy before the copy is destroyed, and the reference is cleared before
// the listeners run, so they see no selection.
void SelectedPowerup::DeselectCurrentBooster() {
    engine::SceneObject* copy = m_selectedBooster.Get();
    if (!copy) return;
    if (auto* button = copy->GetComponent<engine::Button>())
        button->onClick.RemoveListener(this, &SelectedPowerup::DeselectCurrentBooster);
    if (const BoosterAsset* asset = AssetOf(*copy); asset && m_hasBoosterCounts)
        m_boosterCounts.Set(asset->Type(), m_boosterCounts.Get(asset->Type()) + 1);
    GetWorld().Destroy(copy);
    m_selectedBooster.Reset();
    Carrier()->SetBooster(nullptr);
    m_onSelectedBoosterChanged.Invoke();
}

// Makes the selection final by writing the working counts: with 3 purchased and one selected, 2 is
// written. A refresh during the writes would then compute 2 - 1 = 1.
void SelectedPowerup::CommitBoosterCountToSave() {
    if (!m_hasBoosterCounts) return;
    // The writes raise save changes of their own; the refresh would count the selection twice.
    Unsubscribe();
    Save::SaveData& save = Globals::SaveData();
    for (BoosterType type : Globals::BoosterTypes())
        save.SetNumPurchasedBoostersOfType(type, m_boosterCounts.Get(type));
    Subscribe();
}

// ---- SetInteractable --------------------------------------------------------------------------

void SelectedPowerup::SetInteractable::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
    m_assetInfo.Reset(GetComponent<BoosterAssetInfo>());
}

void SelectedPowerup::SetInteractable::Start() {
    if (SelectedPowerup* manager = m_manager.Get()) {
        manager->OnSelectedBoosterChanged().AddListener(this, &SetInteractable::Apply);
        // Keeps the manager actually subscribed to, so OnDestroy removes the listener from that
        // one even if `m_manager` is changed later.
        m_listened.Reset(manager);
    }
    // Sets the first state directly, since the next change event may be a long way off.
    Apply();
}

void SelectedPowerup::SetInteractable::OnDestroy() {
    if (SelectedPowerup* manager = m_listened.Get())
        manager->OnSelectedBoosterChanged().RemoveListener(this, &SetInteractable::Apply);
}

void SelectedPowerup::SetInteractable::Apply() {
    const SelectedPowerup* manager = m_manager.Get();
    engine::Selectable* selectable = m_selectable.Get();
    const BoosterAssetInfo* info = m_assetInfo.Get();
    const BoosterAsset* asset = info ? info->Asset() : nullptr;
    if (!manager || !selectable || !asset) return;
    // A count of 1 with the type unselected leaves the button on; a count of 0, or a selected type
    // with 2 left, turns it off.
    selectable->interactable =
        manager->NumBoosters(asset->Type()) > 0 && !manager->IsBoosterTypeSelected(asset->Type());
}

// ---- SetNumBoosters ---------------------------------------------------------------------------

void SelectedPowerup::SetNumBoosters::Awake() {
    m_assetInfo.Reset(GetComponent<BoosterAssetInfo>());
}

void SelectedPowerup::SetNumBoosters::Start() {
    if (SelectedPowerup* manager = m_manager.Get()) {
        manager->OnSelectedBoosterChanged().AddListener(this, &SetNumBoosters::Apply);
        m_listened.Reset(manager);
    }
    Apply();
}

void SelectedPowerup::SetNumBoosters::OnDestroy() {
    if (SelectedPowerup* manager = m_listened.Get())
        manager->OnSelectedBoosterChanged().RemoveListener(this, &SetNumBoosters::Apply);
}

void SelectedPowerup::SetNumBoosters::Apply() {
    const SelectedPowerup* manager = m_manager.Get();
    // Filled in by the manager's Start, and only when the booster has a text child; otherwise
    // nothing is written.
    engine::Text* text = m_textMesh.Get();
    const BoosterAssetInfo* info = m_assetInfo.Get();
    const BoosterAsset* asset = info ? info->Asset() : nullptr;
    if (!manager || !text || !asset) return;
    // The number excludes the selected booster: 3 purchased with one selected reads "X2".
    text->SetText("X" + std::to_string(manager->NumBoosters(asset->Type())));
}

}  // namespace Zorbel::UI::PowerupSelection
