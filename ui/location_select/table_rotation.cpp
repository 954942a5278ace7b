/*
 * Rotates the diorama's table in timed turns. A click or a swipe works out a target orientation
 * and hands it to RotateToTarget::Rotate, which enables that component; its Update then moves the
 * object frame by frame, disables itself at the end and raises the completion event. Listeners to
 * that event switch other components and controls. The turner's enabled flag is also its running
 * state, so toggling it from outside changes what RestingOrientation returns.
 */
#include "ui/location_select/table_rotation.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::UI::LocationSelect {

namespace {
const engine::Vector3 kUp{0.0f, 1.0f, 0.0f};

// The turner on the object to rotate; a missing one is logged once, when the input is created.
RotateToTarget* TurnerOf(const engine::Component& input, const engine::TransformRef& object) {
    engine::SceneObject* target = object.Object();
    RotateToTarget* turner = target ? target->GetComponent<RotateToTarget>() : nullptr;
    if (!turner)
        engine::LogWarning("'{}' has no RotateToTarget on its object to rotate; it will not turn anything",
                           input.GetSceneObject().Name());
    return turner;
}
}  // namespace

// ---- RotateToTarget ---------------------------------------------------------------------------

void RotateToTarget::Awake() {
    m_duration = 0.0f;
    m_elapsedTime = 0.0f;
    m_initialOrientation = engine::Identity();
    m_finalOrientation = engine::Identity();
    // Starts out idle. A turn requested before this point would be wiped by the resets above.
    SetEnabled(false);
}

void RotateToTarget::Rotate(const engine::Quaternion& from, const engine::Quaternion& to, float inSeconds) {
    m_initialOrientation = from;
    m_finalOrientation = to;
    m_duration = inSeconds;
    // A call during a turn replaces it: the clock restarts at 0 with the full new duration, and
    // the replaced turn never raises its completion event.
    m_elapsedTime = 0.0f;
    SetEnabled(true);
}

engine::Quaternion RotateToTarget::RestingOrientation() const {
    return IsRotating() ? m_finalOrientation : GetTransform().Rotation();
}

void RotateToTarget::Update() {
    // A turn of no length is at its end at once (and never divides by zero).
    const float t = m_duration > 0.0f ? std::clamp(m_elapsedTime / m_duration, 0.0f, 1.0f) : 1.0f;
    // At t = 1 the target is assigned directly instead of through Slerp, so no interpolation
    // rounding carries over into the next step.
    GetTransform().SetRotation(t >= 1.0f ? m_finalOrientation
                                         : engine::Slerp(m_initialOrientation, m_finalOrientation, t));
    // The elapsed time is tested before this frame's delta is added. With a duration of 0.5 and
    // frames of 0.2, the updates see 0, 0.2, 0.4 and 0.6, so t is 0, 0.4, 0.8 and 1, and the
    // fourth update ends the turn.
    if (m_duration <= m_elapsedTime) {
        // Has to come before the event: a listener that calls Rotate enables the component again,
        // and disabling afterwards would stop that new turn.
        SetEnabled(false);
        // A listener may start the next turn; nothing of this one is touched after it.
        m_onRotationComplete.Invoke();
        return;
    }
    m_elapsedTime += engine::Time::deltaTime();
}

// ---- RotateOnClick ----------------------------------------------------------------------------

void RotateOnClick::Awake() {
    m_button.Reset(GetComponent<engine::Button>());
    m_rotateToTarget.Reset(TurnerOf(*this, m_objectToRotate));
}

void RotateOnClick::Start() {
    if (engine::Button* button = m_button.Get()) button->onClick.AddListener(this, &RotateOnClick::OnClick);
}

void RotateOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &RotateOnClick::OnClick);
}

void RotateOnClick::OnClick() {
    engine::Transform* object = m_objectToRotate.Get();
    RotateToTarget* turner = m_rotateToTarget.Get();
    if (!object || !turner) return;
    // With a step of 90 degrees about one axis, a click at 30 degrees into a turn from 0 to 90
    // gives a turn from 30 to 180: it starts at the visible rotation but builds on the old target.
    const engine::Quaternion from = object->Rotation();
    const engine::Quaternion to = turner->RestingOrientation() * engine::Euler(m_eulerAngles);
    turner->Rotate(from, to, m_duration);
}

// ---- SwipeToRotate ----------------------------------------------------------------------------

void SwipeToRotate::Awake() {
    m_rotateToTarget.Reset(TurnerOf(*this, m_objectToRotate));
}

void SwipeToRotate::OnEnable() {
    // A touch under way when the swipe was armed again did not begin for it.
    m_hasStart = false;
}

void SwipeToRotate::Update() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        m_startPosition = touch.position;
        m_hasStart = true;
    } else if (touch.phase == engine::TouchPhase::Ended) {
        if (!m_hasStart) return;
        m_hasStart = false;
        m_endPosition = touch.position;
        // The length counts both axes, and a movement of exactly the threshold is enough.
        if (engine::Magnitude(m_endPosition - m_startPosition) >= m_swipeThreshold) Swiped();
    }
}

void SwipeToRotate::Swiped() {
    if (engine::Button* left = m_arrowLeft.Get()) left->interactable = false;
    if (engine::Button* right = m_arrowRight.Get()) right->interactable = false;
    if (DioramaManager* diorama = m_dioramaManager.Get()) diorama->HideAllChapters();
    engine::Transform* object = m_objectToRotate.Get();
    RotateToTarget* turner = m_rotateToTarget.Get();
    if (object && turner) {
        // A swipe from x = 300 to x = 100 gives -200 and so the positive angle; from 100 to 300
        // gives the negative one, as does a horizontal part of exactly 0.
        const float horizontal = (m_endPosition - m_startPosition).x;
        const engine::Quaternion step =
            engine::AngleAxis(horizontal < 0.0f ? m_angleToRotate : -m_angleToRotate, kUp);
        turner->Rotate(object->Rotation(), turner->RestingOrientation() * step, m_duration);
    }
    // With Update off, no second swipe can start while the table turns.
    SetEnabled(false);
}

// ---- completion reactions ---------------------------------------------------------------------

void SetEnabledOnRotationComplete::Start() {
    if (RotateToTarget* turner = m_rotateToTarget.Get())
        turner->OnRotationComplete().AddListener(this, &SetEnabledOnRotationComplete::OnRotationComplete);
}

void SetEnabledOnRotationComplete::OnDestroy() {
    if (RotateToTarget* turner = m_rotateToTarget.Get())
        turner->OnRotationComplete().RemoveListener(this, &SetEnabledOnRotationComplete::OnRotationComplete);
}

// With `m_valueToSet` false, the end of a turn switches the component off instead.
void SetEnabledOnRotationComplete::OnRotationComplete() {
    if (engine::Component* behaviour = m_behaviourToEnable.Get()) behaviour->SetEnabled(m_valueToSet);
}

void SetInteractableOnRotationComplete::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
}

// The listener stays registered until OnDestroy; nothing here removes it when the component is
// disabled.
void SetInteractableOnRotationComplete::Start() {
    if (RotateToTarget* turner = m_rotateToTarget.Get())
        turner->OnRotationComplete().AddListener(this,
                                                 &SetInteractableOnRotationComplete::OnRotationComplete);
}

void SetInteractableOnRotationComplete::OnDestroy() {
    if (RotateToTarget* turner = m_rotateToTarget.Get())
        turner->OnRotationComplete().RemoveListener(this,
                                                    &SetInteractableOnRotationComplete::OnRotationComplete);
}

void SetInteractableOnRotationComplete::OnRotationComplete() {
    if (engine::Selectable* selectable = m_selectable.Get()) selectable->interactable = m_valueToSet;
}

}  // namespace Zorbel::UI::LocationSelect
