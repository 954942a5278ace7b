#pragma once
// `StorePager`: steps through the shop's pages with a left and a right button. The first page is
// shown as authored; each step hides the page shown and shows the new one, and a button is
// interactable only while there is a page on its side. With no pages both buttons stay off and
// the steps do nothing.

#include <vector>

#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"

namespace Zorbel::UI::UpgradeShop {

class StorePager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> m_pages;
    engine::Ref<engine::Button> m_pageLeft;
    engine::Ref<engine::Button> m_pageRight;

    void PageLeft();
    void PageRight();
    int CurrentIndex() const { return m_currentIndex; }

    static void Reflect(engine::TypeBuilder<StorePager>& t) {
        t.Field("m_pages", &StorePager::m_pages)
            .Field("m_pageLeft", &StorePager::m_pageLeft)
            .Field("m_pageRight", &StorePager::m_pageRight)
            .Method("PageLeft", &StorePager::PageLeft)
            .Method("PageRight", &StorePager::PageRight);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowPage(int index);
    void SetButtons();

    int m_currentIndex = 0;
};

}  // namespace Zorbel::UI::UpgradeShop
