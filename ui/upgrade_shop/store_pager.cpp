/*
 * Moves between pages by index: both click handlers clamp the neighbouring index and hand it to
 * ShowPage, which swaps the active page and then refreshes the buttons. The click listeners live
 * from Start to OnDestroy.
 */
#include "ui/upgrade_shop/store_pager.h"

#include <algorithm>

namespace Zorbel::UI::UpgradeShop {

void StorePager::Awake() {
    m_currentIndex = 0;
    SetButtons();
}

void StorePager::Start() {
    if (engine::Button* left = m_pageLeft.Get()) left->onClick.AddListener(this, &StorePager::PageLeft);
    if (engine::Button* right = m_pageRight.Get()) right->onClick.AddListener(this, &StorePager::PageRight);
}

void StorePager::OnDestroy() {
    if (engine::Button* left = m_pageLeft.Get()) left->onClick.RemoveListener(this, &StorePager::PageLeft);
    if (engine::Button* right = m_pageRight.Get())
        right->onClick.RemoveListener(this, &StorePager::PageRight);
}

void StorePager::PageLeft() {
    if (m_pages.empty()) return;
    // With 3 pages, a step left from index 0 gives clamp(-1, 0, 2) = 0. The empty check must come
    // first, because clamp needs an upper bound that is not below the lower one.
    ShowPage(std::clamp(m_currentIndex - 1, 0, static_cast<int>(m_pages.size()) - 1));
}

void StorePager::PageRight() {
    if (m_pages.empty()) return;
    ShowPage(std::clamp(m_currentIndex + 1, 0, static_cast<int>(m_pages.size()) - 1));
}

void StorePager::ShowPage(int index) {
    // Off, then on: at an edge the same page is switched off and on again and stays shown.
    const std::size_t current = static_cast<std::size_t>(m_currentIndex);
    // The old page is looked up before the index is overwritten, and the bounds test covers a list
    // that has become shorter since the last step.
    if (engine::SceneObject* old = current < m_pages.size() ? m_pages[current].Get() : nullptr)
        old->SetActive(false);
    m_currentIndex = index;
    if (engine::SceneObject* shown = m_pages[static_cast<std::size_t>(m_currentIndex)].Get())
        shown->SetActive(true);
    SetButtons();
}

void StorePager::SetButtons() {
    const int count = static_cast<int>(m_pages.size());
    if (engine::Button* left = m_pageLeft.Get()) left->interactable = m_currentIndex > 0;
    // With no pages this tests 0 < -1, so the right button stays off.
    if (engine::Button* right = m_pageRight.Get()) right->interactable = m_currentIndex < count - 1;
}

}  // namespace Zorbel::UI::UpgradeShop
