#pragma once
// `SetSelfieModeIcon`: an image that shows the current head's sprite and follows head changes;
// `SelfieModeHeadsInfo`: a marker naming the head that an object stands for.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace Zorbel::SelfieMode {

class SetSelfieModeIcon : public engine::Component {
  public:
    // One sprite per head in value order; an empty slot leaves the image as it is for that head.
    std::vector<engine::AssetRef<engine::Sprite>> m_characterSprites;

    void OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads previous);

    static void Reflect(engine::TypeBuilder<SetSelfieModeIcon>& t) {
        t.Field("m_characterSprites", &SetSelfieModeIcon::m_characterSprites);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<engine::Image> m_image;
    std::map<SelfieModeHeads, engine::AssetRef<engine::Sprite>> m_selfieModeHeadToSprite;
};

class SelfieModeHeadsInfo : public engine::Component {
  public:
    SelfieModeHeads m_selfieModeHead = SelfieModeHeads::BOULDRON;

    SelfieModeHeads SelfieModeHead() const { return m_selfieModeHead; }

    static void Reflect(engine::TypeBuilder<SelfieModeHeadsInfo>& t) {
        t.Field("m_selfieModeHead", &SelfieModeHeadsInfo::m_selfieModeHead);
    }
};

}  // namespace Zorbel::SelfieMode
