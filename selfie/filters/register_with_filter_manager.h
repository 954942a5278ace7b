#pragma once
// `RegisterWithFilterManager`: on a camera object, registers the camera with the scene's filter
// manager (the object tagged "FilterManager") when it starts. Without a tagged manager the camera
// stays unfiltered, silently.

#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

class RegisterWithFilterManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RegisterWithFilterManager>&) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Camera> m_camera;  // the camera on the same object
};

}  // namespace Zorbel::SelfieMode
