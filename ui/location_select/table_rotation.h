#pragma once
// Turning the diorama's table: `RotateToTarget` plays one turn at a time on its object, and the
// inputs that start turns (`RotateOnClick` on the arrow buttons, `SwipeToRotate` for a swipe) and
// the reactions to a finished turn (`SetEnabledOnRotationComplete`,
// `SetInteractableOnRotationComplete`) sit beside it.
//
// A turn asked for while one runs starts from the table's current rotation but aims at the running
// turn's target turned by the new step, so the table always comes to rest on the chapter grid.

#include "engine/core/event.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "ui/location_select/diorama_manager.h"

namespace Zorbel::UI::LocationSelect {

// Idle (disabled) until `Rotate`; then each frame sets its object's world rotation along the turn
// (at elapsed / duration, clamped), and in the frame in which the elapsed time (before that frame's
// delta) has reached the duration it lands on the target, disables itself and raises
// OnRotationComplete once. Scaled time: a pause holds the turn. A duration of 0 or less lands in
// the turn's first frame.
class RotateToTarget : public engine::Component {
  public:
    engine::Event<>& OnRotationComplete() { return m_onRotationComplete; }

    void Rotate(const engine::Quaternion& from, const engine::Quaternion& to, float inSeconds);

    bool IsRotating() const { return Enabled(); }
    const engine::Quaternion& FinalOrientation() const { return m_finalOrientation; }
    // The orientation a new step starts from: the running turn's target, or the current rotation.
    engine::Quaternion RestingOrientation() const;

    static void Reflect(engine::TypeBuilder<RotateToTarget>&) {}

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Event<> m_onRotationComplete;
    float m_duration = 0.0f;
    float m_elapsedTime = 0.0f;
    engine::Quaternion m_initialOrientation = engine::Identity();
    engine::Quaternion m_finalOrientation = engine::Identity();
};

// On its button's click, turns `m_objectToRotate` by `m_eulerAngles` (multiplied on the right).
class RotateOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;

    engine::TransformRef m_objectToRotate;
    engine::Vector3 m_eulerAngles{0.0f, 0.0f, 0.0f};
    float m_duration = 0.0f;

    static void Reflect(engine::TypeBuilder<RotateOnClick>& t) {
        t.Field("m_objectToRotate", &RotateOnClick::m_objectToRotate)
            .Field("m_eulerAngles", &RotateOnClick::m_eulerAngles)
            .Field("m_duration", &RotateOnClick::m_duration);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<RotateToTarget> m_rotateToTarget;
};

// A swipe of the first touch, from its Began to its Ended, at least `m_swipeThreshold` pixels long,
// turns the table by `m_angleToRotate` about the vertical axis (plus for a swipe to the left, minus
// otherwise), locks both arrows, hides every chapter's props and disables this component until a
// completion handler enables it again. An Ended counts only after a Began seen since the component
// was last enabled.
class SwipeToRotate : public engine::Component {
  public:
    engine::Ref<engine::Button> m_arrowLeft;
    engine::Ref<engine::Button> m_arrowRight;
    engine::Ref<DioramaManager> m_dioramaManager;
    engine::TransformRef m_objectToRotate;
    float m_swipeThreshold = 0.0f;
    float m_angleToRotate = 0.0f;
    float m_duration = 0.0f;

    static void Reflect(engine::TypeBuilder<SwipeToRotate>& t) {
        t.Field("m_arrowLeft", &SwipeToRotate::m_arrowLeft)
            .Field("m_arrowRight", &SwipeToRotate::m_arrowRight)
            .Field("m_dioramaManager", &SwipeToRotate::m_dioramaManager)
            .Field("m_objectToRotate", &SwipeToRotate::m_objectToRotate)
            .Field("m_swipeThreshold", &SwipeToRotate::m_swipeThreshold)
            .Field("m_angleToRotate", &SwipeToRotate::m_angleToRotate)
            .Field("m_duration", &SwipeToRotate::m_duration);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Swiped();

    engine::Vector2 m_startPosition{0.0f, 0.0f};
    engine::Vector2 m_endPosition{0.0f, 0.0f};
    bool m_hasStart = false;
    engine::Ref<RotateToTarget> m_rotateToTarget;
};

// At the end of each turn, sets `m_behaviourToEnable` enabled to `m_valueToSet`.
class SetEnabledOnRotationComplete : public engine::Component {
  public:
    engine::Ref<RotateToTarget> m_rotateToTarget;
    engine::Ref<engine::Component> m_behaviourToEnable;
    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<SetEnabledOnRotationComplete>& t) {
        t.Field("m_rotateToTarget", &SetEnabledOnRotationComplete::m_rotateToTarget)
            .Field("m_behaviourToEnable", &SetEnabledOnRotationComplete::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledOnRotationComplete::m_valueToSet);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnRotationComplete();
};

// At the end of each turn, sets its own control's interactable flag to `m_valueToSet`.
class SetInteractableOnRotationComplete : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable>;

    engine::Ref<RotateToTarget> m_rotateToTarget;
    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<SetInteractableOnRotationComplete>& t) {
        t.Field("m_rotateToTarget", &SetInteractableOnRotationComplete::m_rotateToTarget)
            .Field("m_valueToSet", &SetInteractableOnRotationComplete::m_valueToSet);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnRotationComplete();

    engine::Ref<engine::Selectable> m_selectable;
};

}  // namespace Zorbel::UI::LocationSelect
