#pragma once
// `TakePicture`: the photo button of the selfie screen. When created it makes a disabled copy of
// each target camera's object (a copy carries every component, so a copy that registers with the
// filter manager gets filters of its own). The button stays off until the face tracker's preview
// starts; then a screen-sized texture and render target are made and a press renders the copies in
// order into the target, reads the pixels back and hands them to the gallery saver as a PNG.
//
// Before a copy renders it takes its original's current projection and clear settings, so a photo
// is framed as the screen is after the preview set-up. A repeated preview start remakes the texture
// and target at the current screen size and subscribes nothing again (one press, one photo).
// Destroyed cameras and copies are skipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/devices/gallery.h"
#include "engine/render/textures/render_texture.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"

namespace Zorbel::UI::SelfieMode {

class TakePicture : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Camera>> m_targetCameras;  // in drawing order
    engine::Ref<engine::GallerySaver> m_gallerySaver;

    void OnPreviewStart(engine::Texture2D* previewTexture, int rotation);
    void OnClick();
    void OnGallerySaveError(const std::string& message);
    void OnGallerySaveSuccess(const std::string& message);

    bool HasPreviewStarted() const { return m_hasPreviewStarted; }
    const engine::Texture2D* PhotoTexture() const { return m_texture.get(); }
    const engine::RenderTexture* PhotoTarget() const { return m_renderTexture.get(); }
    const std::vector<engine::Ref<engine::Camera>>& CopiedCameras() const { return m_copiedCameras; }

    static void Reflect(engine::TypeBuilder<TakePicture>& t) {
        t.Field("m_targetCameras", &TakePicture::m_targetCameras)
            .Field("m_gallerySaver", &TakePicture::m_gallerySaver);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Copies what frames and clears the picture from the original onto its copy.
    static void TakeCameraSettings(const engine::Camera& original, engine::Camera& copy);
    void ReleaseTargets();

    engine::Ref<engine::Button> m_button;
    bool m_hasPreviewStarted = false;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    std::unique_ptr<engine::Texture2D> m_texture;
    std::unique_ptr<engine::RenderTexture> m_renderTexture;
    std::vector<engine::Ref<engine::Camera>> m_copiedCameras;
};

}  // namespace Zorbel::UI::SelfieMode
