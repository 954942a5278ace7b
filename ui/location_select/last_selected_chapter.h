#pragma once
// Remembering the chosen chapter across scenes: `LastSelectedChapter` on a persistent object made
// on first use, set by `SetLastSelectedChapterOnClick` on the level buttons, and read by
// `ShowAndOrientToLastSelectedChapter` when the diorama opens again, which turns the table straight
// to that chapter and shows only its props. Before any choice the diorama stays as authored.

#include "core/enums.h"
#include "engine/math/vector.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "engine/ui/controls/button.h"
#include "ui/location_select/diorama_manager.h"

namespace Zorbel::UI::LocationSelect {

class LastSelectedChapter : public engine::Component {
  public:
    static constexpr const char* OBJECT_NAME = "Last Selected Chapter (Singleton)";

    // The one instance: made on first use as a persistent object; null without a current world.
    static LastSelectedChapter* Instance();

    Chapter Value() const { return m_chapter; }
    // Also marks the choice as made.
    void SetValue(Chapter chapter);
    bool IsModified() const { return m_isModified; }

    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance.Reset(); }

    static void Reflect(engine::TypeBuilder<LastSelectedChapter>& t) {
        t.Field("m_chapter", &LastSelectedChapter::m_chapter)
            .Field("m_isModified", &LastSelectedChapter::m_isModified);
    }

  protected:
    void Awake() override;

  private:
    static engine::Ref<LastSelectedChapter> s_instance;
    Chapter m_chapter = Chapter::ONE;
    bool m_isModified = false;
};

// While enabled, a click on its button makes `m_chapter` the last selected chapter.
class SetLastSelectedChapterOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;

    Chapter m_chapter = Chapter::ONE;

    static void Reflect(engine::TypeBuilder<SetLastSelectedChapterOnClick>& t) {
        t.Field("m_chapter", &SetLastSelectedChapterOnClick::m_chapter);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
};

// When it starts after a chapter was chosen: turns `m_objectToRotate` at once by chapter value ×
// `m_eulerAngle` (multiplied on the right) and shows only that chapter's props.
class ShowAndOrientToLastSelectedChapter : public engine::Component {
  public:
    engine::Ref<DioramaManager> m_dioramaManager;
    engine::TransformRef m_objectToRotate;
    engine::Vector3 m_eulerAngle{0.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<ShowAndOrientToLastSelectedChapter>& t) {
        t.Field("m_dioramaManager", &ShowAndOrientToLastSelectedChapter::m_dioramaManager)
            .Field("m_objectToRotate", &ShowAndOrientToLastSelectedChapter::m_objectToRotate)
            .Field("m_eulerAngle", &ShowAndOrientToLastSelectedChapter::m_eulerAngle);
    }

  protected:
    void Start() override;
};

}  // namespace Zorbel::UI::LocationSelect
