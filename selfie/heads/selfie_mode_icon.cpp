/*
 * Keeps an image in step with the roster's current head. Awake turns the sprite list into a map,
 * Start applies the current head once, and the listener added in OnEnable handles later changes
 * until OnDisable removes it. Without a roster these steps do nothing.
 */
#include "selfie/heads/selfie_mode_icon.h"

#include "selfie/heads/character_manager.h"
#include "selfie/heads/head_slots.h"

namespace Zorbel::SelfieMode {

void SetSelfieModeIcon::Awake() {
    m_image.Reset(GetComponent<engine::Image>());
    m_selfieModeHeadToSprite.clear();
    ForEachHeadSlot(m_characterSprites, "SetSelfieModeIcon", "m_characterSprites",
                    [&](SelfieModeHeads head, const engine::AssetRef<engine::Sprite>& sprite) {
                        // Empty slots get no entry, so the look-up in `OnCharacterChanged` misses
                        // and the image keeps its previous sprite.
                        if (sprite) m_selfieModeHeadToSprite.emplace(head, sprite);
                    });
}

void SetSelfieModeIcon::Start() {
    CharacterManager* roster = CharacterManager::Instance();
    // An empty roster has no current head to ask for, so this test must come before
    // `CurrentSelfieModeHead`.
    if (!roster || roster->AvailableSelfieModeHeads().empty()) return;
    const SelfieModeHeads current = roster->CurrentSelfieModeHead();
    // The handler ignores its second argument, so the current head stands in for the previous one.
    OnCharacterChanged(current, current);
}

void SetSelfieModeIcon::OnEnable() {
    if (CharacterManager* roster = CharacterManager::Instance())
        roster->OnCharacterChanged().AddListener<&SetSelfieModeIcon::OnCharacterChanged>(this);
}

void SetSelfieModeIcon::OnDisable() {
    if (CharacterManager* roster = CharacterManager::Instance())
        roster->OnCharacterChanged().RemoveListener<&SetSelfieModeIcon::OnCharacterChanged>(this);
}

void SetSelfieModeIcon::OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads) {
    engine::Image* image = m_image.Get();
    if (!image) return;
    auto it = m_selfieModeHeadToSprite.find(current);
    if (it == m_selfieModeHeadToSprite.end()) return;
    image->sprite.Reset(it->second.Get());
}

}  // namespace Zorbel::SelfieMode
