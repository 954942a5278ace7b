/*
 * Carries the chosen chapter from a button click to the next opening of the diorama. The click
 * stores it in a single instance that outlives scene changes, and the orienting component reads it
 * once in Start, so a later click does not turn the table until that component starts anew.
 */
#include "ui/location_select/last_selected_chapter.h"

#include "engine/math/quaternion.h"
#include "engine/scene/world.h"

namespace Zorbel::UI::LocationSelect {

engine::Ref<LastSelectedChapter> LastSelectedChapter::s_instance;

// An instance that has been destroyed reads as null here, so the next call builds a new one, with
// no choice made.
LastSelectedChapter* LastSelectedChapter::Instance() {
    if (LastSelectedChapter* existing = s_instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject& holder = world->CreateObject(OBJECT_NAME);
    world->DontDestroyOnLoad(&holder);
    s_instance.Reset(&holder.AddComponent<LastSelectedChapter>());
    return s_instance.Get();
}

void LastSelectedChapter::Awake() {
    m_chapter = Chapter::ONE;
    m_isModified = false;
}

// The flag is needed because ONE is also the default: choosing ONE must differ from not having
// chosen.
void LastSelectedChapter::SetValue(Chapter chapter) {
    m_chapter = chapter;
    m_isModified = true;
}

void SetLastSelectedChapterOnClick::Awake() {
    m_button.Reset(GetComponent<engine::Button>());
}

// Paired with OnDisable, so disabling and enabling again does not stack listeners and fire twice
// per click.
void SetLastSelectedChapterOnClick::OnEnable() {
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &SetLastSelectedChapterOnClick::OnClick);
}

void SetLastSelectedChapterOnClick::OnDisable() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &SetLastSelectedChapterOnClick::OnClick);
}

void SetLastSelectedChapterOnClick::OnClick() {
    if (LastSelectedChapter* last = LastSelectedChapter::Instance()) last->SetValue(m_chapter);
}

void ShowAndOrientToLastSelectedChapter::Start() {
    const LastSelectedChapter* last = LastSelectedChapter::Instance();
    if (!last || !last->IsModified()) return;
    const Chapter chapter = last->Value();
    // The enum's integer value is the number of steps: value 2 with an angle of (0, 72, 0) turns
    // the object by 144 degrees around y, on top of its authored rotation.
    const float steps = static_cast<float>(static_cast<int>(chapter));
    if (engine::Transform* object = m_objectToRotate.Get())
        object->SetRotation(object->Rotation() * engine::Euler(m_eulerAngle * steps));
    if (DioramaManager* diorama = m_dioramaManager.Get()) diorama->ShowChapter(chapter);
}

}  // namespace Zorbel::UI::LocationSelect
