#pragma once
// `CanvasGroup`: settings shared by a UI subtree: an opacity, whether its controls take input, and
// whether its graphics catch the pointer. A group applies to its own object and everything below,
// combined with the groups above it unless it ignores its parent groups. Disabled groups (and groups
// on inactive objects) apply nothing.
//
// A pointer passes through the graphics of a subtree whose group does not block raycasts, as if they
// were not there; the controls and pointer handlers of a subtree whose group is not interactable
// receive nothing (its graphics still catch the pointer, so nothing behind them does either).

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);

    void OnAfterDeserialize();

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha_)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
            .Method("SetAlpha", &CanvasGroup::SetAlpha);
    }

  private:
    float alpha_ = 1.0f;
};

// Whether the groups at and above the object let its controls take input.
bool GroupsAllowInteraction(const SceneObject& object);
// Whether the groups at and above the object let its graphics catch the pointer.
bool GroupsAllowRaycasts(const SceneObject& object);
// The product of the group opacities at and above the object.
float GroupAlpha(const SceneObject& object);

}  // namespace engine
