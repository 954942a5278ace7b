#pragma once
// The chapter diorama's props: one `LocationSelectComponents` record per chapter (its level
// buttons, its camper, its selection ring and its button discs), and `DioramaManager`, which shows
// the props of one chapter and hides the others'.

#include <cstddef>
#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::UI::LocationSelect {

using Levels::Chapter;

struct LocationSelectComponents {
    engine::Ref<engine::SceneObject> m_levelButtons;
    engine::Ref<engine::SceneObject> m_trekhaul;
    engine::Ref<engine::SceneObject> m_selectionCircle;
    engine::Ref<engine::SceneObject> m_locationButtonDiscs;

    // Show activates and Hide deactivates each prop that is set, in field order.
    void Show() const { SetPropsActive(true); }
    void Hide() const { SetPropsActive(false); }

    static void Reflect(engine::TypeBuilder<LocationSelectComponents>& t) {
        t.Field("m_levelButtons", &LocationSelectComponents::m_levelButtons)
            .Field("m_trekhaul", &LocationSelectComponents::m_trekhaul)
            .Field("m_selectionCircle", &LocationSelectComponents::m_selectionCircle)
            .Field("m_locationButtonDiscs", &LocationSelectComponents::m_locationButtonDiscs);
    }

  private:
    void SetPropsActive(bool active) const;
};

class DioramaManager : public engine::Component {
  public:
    // Index i belongs to the i-th chapter; chapters beyond the list have no props, records beyond
    // the chapters are ignored.
    std::vector<LocationSelectComponents> m_locationSelectComponents;

    // Shows the target's props and hides those of every other chapter.
    void ShowChapter(Chapter target);
    void HideChapter(Chapter target);
    void ShowChapterOne() { ShowChapter(Chapter::ONE); }
    void ShowChapterTwo() { ShowChapter(Chapter::TWO); }
    void ShowChapterThree() { ShowChapter(Chapter::THREE); }
    void ShowChapterFour() { ShowChapter(Chapter::FOUR); }
    void ShowChapterFive() { ShowChapter(Chapter::FIVE); }
    void HideAllChapters();

    static void Reflect(engine::TypeBuilder<DioramaManager>& t) {
        t.Field("m_locationSelectComponents", &DioramaManager::m_locationSelectComponents)
            .Method("ShowChapterOne", &DioramaManager::ShowChapterOne)
            .Method("ShowChapterTwo", &DioramaManager::ShowChapterTwo)
            .Method("ShowChapterThree", &DioramaManager::ShowChapterThree)
            .Method("ShowChapterFour", &DioramaManager::ShowChapterFour)
            .Method("ShowChapterFive", &DioramaManager::ShowChapterFive)
            .Method("HideAllChapters", &DioramaManager::HideAllChapters);
    }

  protected:
    void Awake() override;

  private:
    const LocationSelectComponents* Find(Chapter chapter) const;

    std::map<Chapter, std::size_t> m_chapterToComponents;  // index into m_locationSelectComponents
};

}  // namespace Zorbel::UI::LocationSelect
