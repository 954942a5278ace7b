#pragma once
// HUD widgets that show the device's state: the active form's health bar, the charge meter, the
// active form's portrait and ability icon, and a loadout slot's portrait. Each finds the device on
// the player object (tagged "MainCamera") when it starts, applies the current state once, then
// follows the device's events until it is destroyed; without a device it does nothing.
//
// The picture widgets map a form (or a loadout choice) to a picture from two designer arrays,
// pairing index i of each up to the shorter one (of two entries for one key the first is kept).

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/core/lifetime.h"
#include "engine/math/gradient.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "gameplay/combat/stat.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::UI::HUD {

using SpriteRef = engine::AssetRef<engine::Sprite>;

// The eleven forms in the order the portrait arrays are authored.
std::vector<Gameplay::AlienFormType> DefaultFormOrder();

// The health bar of the active form: the human form has its own backing and fill objects, the ten
// aliens share the others. At a form change every bar object is hidden, then the current form's
// backing and fill are shown full (a form's health refills when it becomes active); its fill then
// follows the form's "HEALTH" stat. The boosted objects are only ever hidden here. A form change
// to no object, or to one without a health stat, leaves every bar hidden.
class Health : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Image>;

    engine::Ref<engine::SceneObject> m_alienBacking;
    engine::Ref<engine::SceneObject> m_alienHealth;
    engine::Ref<engine::SceneObject> m_alienHealthBoosted;
    engine::Ref<engine::SceneObject> m_jarnBacking;
    engine::Ref<engine::SceneObject> m_jarnHealth;
    engine::Ref<engine::SceneObject> m_jarnHealthBoosted;
    float m_jarnMaxFill = 1.0f;   // the fill of a full bar, 0 to 1
    float m_alienMaxFill = 1.0f;  // the fill of a full bar, 0 to 1

    static void Reflect(engine::TypeBuilder<Health>& t) {
        t.Field("m_alienBacking", &Health::m_alienBacking)
            .Field("m_alienHealth", &Health::m_alienHealth)
            .Field("m_alienHealthBoosted", &Health::m_alienHealthBoosted)
            .Field("m_jarnBacking", &Health::m_jarnBacking)
            .Field("m_jarnHealth", &Health::m_jarnHealth)
            .Field("m_jarnHealthBoosted", &Health::m_jarnHealthBoosted)
            .Field("m_jarnMaxFill", &Health::m_jarnMaxFill)
            .Field("m_alienMaxFill", &Health::m_alienMaxFill);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);
    void OnHealthChanged(float value, float old);
    void Unsubscribe();
    float FullFill() const;

    using ObjectMap = std::map<Gameplay::AlienFormType, engine::Ref<engine::SceneObject>>;
    ObjectMap m_backing;
    ObjectMap m_health;
    ObjectMap m_healthBoosted;
    engine::Ref<engine::SceneObject> m_currentAlien;
    Gameplay::StatRef m_currentStat;  // the stat listened to, held until unsubscribed
    engine::Ref<Gameplay::Prismex> m_prismex;
};

// The charge meter: the image's colour is the gradient at the charge, its fill the charge.
class Prismex : public engine::Component {
  public:
    engine::Ref<engine::Image> m_prismexMeterFill;
    engine::Gradient m_prismexGradient;

    static void Reflect(engine::TypeBuilder<Prismex>& t) {
        t.Field("m_prismexMeterFill", &Prismex::m_prismexMeterFill)
            .Field("m_prismexGradient", &Prismex::m_prismexGradient);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnPrismexChargeChanged(float charge, float old);

    engine::Ref<Gameplay::Prismex> m_prismex;
};

// The active form's portrait; a form without an entry keeps the picture shown.
class SelectedAlien : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Image>;

    std::vector<Gameplay::AlienFormType> m_characters = DefaultFormOrder();
    std::vector<SpriteRef> m_characterPortraits = std::vector<SpriteRef>(11);

    static void Reflect(engine::TypeBuilder<SelectedAlien>& t) {
        t.Field("m_characters", &SelectedAlien::m_characters)
            .Field("m_characterPortraits", &SelectedAlien::m_characterPortraits);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    std::map<Gameplay::AlienFormType, SpriteRef> m_spriteDict;
    engine::Ref<engine::Image> m_portait;
    engine::Ref<Gameplay::Prismex> m_prismex;
};

// The active form's ability icon. Every form that can become active needs an entry: a missing one
// is a configuration error, logged, and the picture stays.
class SetSpecialAbilityIcon : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Image>;

    std::vector<Gameplay::AlienFormType> m_characters = DefaultFormOrder();
    // Twelve slots as authored; only the first eleven pair with the forms.
    std::vector<SpriteRef> m_specialAbilityIcons = std::vector<SpriteRef>(12);

    static void Reflect(engine::TypeBuilder<SetSpecialAbilityIcon>& t) {
        t.Field("m_characters", &SetSpecialAbilityIcon::m_characters)
            .Field("m_specialAbilityIcons", &SetSpecialAbilityIcon::m_specialAbilityIcons);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    std::map<Gameplay::AlienFormType, SpriteRef> m_characterToSprite;
    engine::Ref<engine::Image> m_specialAbilityIcon;
    engine::Ref<Gameplay::Prismex> m_prismex;
};

// The portrait of the loadout choice in its slot, following loadout changes.
class SetCharacterIcon : public engine::Component {
  public:
    using RequiredComponents =
        engine::Requires<engine::Image, Gameplay::CharacterSlotInfo, Gameplay::InstantiateOrGetCharacterData>;

    std::vector<Gameplay::SelectedAlien> m_characters = {
        Gameplay::SelectedAlien::BOULDRON,  Gameplay::SelectedAlien::CRYSTAK,
        Gameplay::SelectedAlien::QUADFIST,  Gameplay::SelectedAlien::BRAINLET,
        Gameplay::SelectedAlien::PYRANT,    Gameplay::SelectedAlien::HYDRAX,
        Gameplay::SelectedAlien::VOLTAGON,  Gameplay::SelectedAlien::REEKWING,
        Gameplay::SelectedAlien::THORNLASH, Gameplay::SelectedAlien::ZIPRA};
    std::vector<SpriteRef> m_characterPortraits = std::vector<SpriteRef>(10);

    static void Reflect(engine::TypeBuilder<SetCharacterIcon>& t) {
        t.Field("m_characters", &SetCharacterIcon::m_characters)
            .Field("m_characterPortraits", &SetCharacterIcon::m_characterPortraits);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnCharacterChanged(Gameplay::CharacterSlot slot, Gameplay::SelectedAlien current,
                            Gameplay::SelectedAlien previous);
    void Show(Gameplay::SelectedAlien alien);

    std::map<Gameplay::SelectedAlien, SpriteRef> m_characterToSprite;
    engine::Ref<engine::Image> m_characterPortrait;
    engine::Ref<Gameplay::CharacterSlotInfo> m_characterSlot;
    engine::Ref<Gameplay::InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<Gameplay::CharacterData> m_subscribedTo;
};

}  // namespace Zorbel::UI::HUD
