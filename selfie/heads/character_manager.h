#pragma once
// `CharacterManager`: the roster of selfie heads that the scene holds, the current head and the
// head-changed event.
//
// The roster is built when the manager awakes: every head whose slot in `m_alienHeadObjects` holds
// an object, unlocked heads first and otherwise in value order (a stable sort). The current index
// wraps by one step: past the end it goes to 0, below 0 to the last entry. Setting it raises
// `OnCharacterChanged()` with (new head, previous head), also when the head stays the same.
//
// An empty roster is a data fault: the getters warn and give `BOULDRON` and no object, and the
// setters warn and raise nothing.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/util/scene_singleton.h"

namespace Zorbel::SelfieMode {

class CharacterManager : public engine::SceneSingleton<CharacterManager> {
  public:
    // (current, previous)
    using CharacterChangedEvent = engine::Event<SelfieModeHeads, SelfieModeHeads>;

    CharacterManager();

    // One slot per head in value order; an empty slot for a head that the scene lacks.
    std::vector<engine::Ref<engine::SceneObject>> m_alienHeadObjects;

    // -1 when lhs is unlocked and rhs locked, 1 the other way round, else 0.
    static int CompareHeads(SelfieModeHeads lhs, SelfieModeHeads rhs);

    SelfieModeHeads CurrentSelfieModeHead() const;
    // The current head's object; null for an empty roster or a destroyed object.
    engine::SceneObject* CurrentSelfieModeHeadObject() const;
    int CurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int value);
    CharacterChangedEvent& OnCharacterChanged() { return m_onCharacterChanged; }
    // The roster in its order.
    const std::vector<SelfieModeHeads>& AvailableSelfieModeHeads() const {
        return m_availableSelfieModeHeads;
    }
    // The object of a roster head; null for a head outside the roster.
    engine::SceneObject* HeadObject(SelfieModeHeads head) const;

    // Deactivates every roster head's object.
    void HideCharacters();
    // Hides every head; the face-tracking driver shows the current one on its next tracked frame.
    void ShowCharacter();
    void NextCharacter();
    void PreviousCharacter();

    static void Reflect(engine::TypeBuilder<CharacterManager>& t) {
        t.Field("m_alienHeadObjects", &CharacterManager::m_alienHeadObjects)
            .Method("HideCharacters", &CharacterManager::HideCharacters)
            .Method("ShowCharacter", &CharacterManager::ShowCharacter)
            .Method("NextCharacter", &CharacterManager::NextCharacter)
            .Method("PreviousCharacter", &CharacterManager::PreviousCharacter);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Warns (naming `what`) and gives true when the roster is empty.
    bool RosterEmpty(const char* what) const;

    CharacterChangedEvent m_onCharacterChanged;
    int m_currentIndex = 0;
    std::vector<SelfieModeHeads> m_availableSelfieModeHeads;
    std::map<SelfieModeHeads, engine::Ref<engine::SceneObject>> m_selfieModeHeadToObject;
};

}  // namespace Zorbel::SelfieMode
