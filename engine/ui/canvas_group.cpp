/*
 * Combines the canvas groups that apply to an object by walking from it up to the root. The three
 * queries share that walk: the two permission checks end it at the first refusal, while opacity
 * keeps multiplying.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Calls visit(group) for each group that applies to the object, nearest first, until visit returns
// false or a group ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        // An inactive object is skipped without ending the walk.
        if (!o.ActiveInHierarchy()) continue;
        bool stop = false;
        for (CanvasGroup* group : o.GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!visit(*group)) return;
            // Acted on after the loop, so other groups on the same object still count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::OnAfterDeserialize() {
    // Loading can fill alpha_ directly, so the clamp is applied again here.
    SetAlpha(alpha_);
}

bool GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    // The assignment is also the return value: false records the refusal and ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool GroupsAllowRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Groups at 0.5 and 0.4 give 0.2.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine
