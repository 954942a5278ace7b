/*
 * Implements the non-template helpers, which keep no state and do not call one another.
 */
#include "kit/extensions/collection_extensions.h"

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Extensions {

void DestroyChildren(engine::Transform* root) {
    if (!root) return;
    // Children are gathered first, so the index loop does not depend on what `Destroy` does to the
    // child list.
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (engine::Transform* child = root->GetChild(i)) children.push_back(&child->GetSceneObject());
    for (engine::SceneObject* child : children) engine::Destroy(child);
}

// The 2D y becomes z: (3, 4) gives (3, 0, 4).
engine::Vector3 ToXZ(const engine::Vector2& v) {
    return engine::Vector3(v.x, 0.0f, v.y);
}

std::string UpperCaseWords(std::string_view value) {
    std::string out(value);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Only a space opens a word, so "ab cd-ef" becomes "Ab Cd-ef".
        const bool opensWord = i == 0 || out[i - 1] == ' ';
        if (opensWord && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

void MatchValues(engine::Slider& slider, const MinMaxInt& range) {
    // The value goes last, once the new bounds are in place. Integers beyond 16777216 may be
    // rounded by the conversion to float.
    slider.SetMinValue(static_cast<float>(range.min()));
    slider.SetMaxValue(static_cast<float>(range.max()));
    slider.SetValue(static_cast<float>(range.value()));
}

void MatchValues(engine::Slider& slider, const MinMaxFloat& range) {
    slider.SetMinValue(range.min());
    slider.SetMaxValue(range.max());
    slider.SetValue(range.value());
}

void Reset(engine::Transform& transform) {
    transform.SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    transform.SetLocalRotation(engine::Identity());
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace Extensions
