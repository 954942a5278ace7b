/*
 * Switches groups of scene props so that one chapter's set is visible. Awake maps chapters to
 * positions in the record list, and the show and hide methods go through Find, so before Awake
 * they change nothing.
 */
#include "ui/location_select/diorama_manager.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::UI::LocationSelect {

void LocationSelectComponents::SetPropsActive(bool active) const {
    for (const engine::Ref<engine::SceneObject>* prop :
         {&m_levelButtons, &m_trekhaul, &m_selectionCircle, &m_locationButtonDiscs})
        if (engine::SceneObject* object = prop->Get()) object->SetActive(active);
}

void DioramaManager::Awake() {
    m_chapterToComponents.clear();
    const auto& chapters = Globals::Chapters();
    const std::size_t count = std::min(chapters.size(), m_locationSelectComponents.size());
    for (std::size_t i = 0; i < count; ++i) m_chapterToComponents[chapters[i]] = i;
}

// The map holds indices, which stay usable if the list reallocates; the range check covers a list
// that has shrunk since Awake. The returned pointer is valid only until the list changes.
const LocationSelectComponents* DioramaManager::Find(Chapter chapter) const {
    auto it = m_chapterToComponents.find(chapter);
    if (it == m_chapterToComponents.end() || it->second >= m_locationSelectComponents.size()) return nullptr;
    return &m_locationSelectComponents[it->second];
}

// A target without a record still hides the other chapters, leaving no props shown.
void DioramaManager::ShowChapter(Chapter target) {
    for (Chapter chapter : Globals::Chapters()) {
        const LocationSelectComponents* props = Find(chapter);
        if (!props) continue;
        if (chapter == target)
            props->Show();
        else
            props->Hide();
    }
}

void DioramaManager::HideChapter(Chapter target) {
    if (const LocationSelectComponents* props = Find(target)) props->Hide();
}

void DioramaManager::HideAllChapters() {
    for (Chapter chapter : Globals::Chapters()) HideChapter(chapter);
}

}  // namespace Zorbel::UI::LocationSelect
