/*
 * Takes a photo by rendering private copies of the target cameras into an off-screen target and
 * passing the pixels to the gallery saver. Awake makes the copies and Start waits for the face
 * tracker's preview. The first preview start creates the targets and enables the button, and later
 * ones only remake the targets. OnClick then relies on the copies, the targets and the stored size
 * agreeing, and OnDestroy undoes the subscriptions.
 */
#include "selfie/filters/take_picture.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/render/devices/face_tracker.h"

namespace Zorbel::UI::SelfieMode {

void TakePicture::Awake() {
    m_button.Reset(GetComponent<engine::Button>());
    // Off until the first preview start, because before that there is no texture or target to draw
    // into.
    if (engine::Button* button = m_button.Get()) button->interactable = false;
    m_hasPreviewStarted = false;
    m_copiedCameras.clear();
    // Sized to match `m_targetCameras`, so index i means the same camera in both lists. A missing
    // original or failed copy leaves an empty reference in its slot instead of shifting the later
    // ones.
    m_copiedCameras.resize(m_targetCameras.size());
    for (std::size_t i = 0; i < m_targetCameras.size(); ++i) {
        engine::Camera* original = m_targetCameras[i].Get();
        if (!original) {
            engine::LogWarning("TakePicture on '{}': target camera {} is missing", GetSceneObject().Name(),
                               i);
            continue;
        }
        engine::SceneObject* copy = engine::InstantiateObject(original->GetSceneObject(), {});
        engine::Camera* copiedCamera = copy ? copy->GetComponent<engine::Camera>() : nullptr;
        if (!copiedCamera) continue;
        // Disabled, the copy does not draw along with the scene's own cameras; OnClick renders it
        // explicitly.
        copiedCamera->SetEnabled(false);
        m_copiedCameras[i].Reset(copiedCamera);
    }
}

void TakePicture::Start() {
    if (engine::FaceTrackerDevice* tracker = engine::FaceTrackerDevice::Current())
        tracker->OnPreviewStarted().AddListener(this, &TakePicture::OnPreviewStart);
}

void TakePicture::OnPreviewStart(engine::Texture2D*, int) {
    // Read before the flag is set, as it decides below whether the listeners still have to be
    // added.
    const bool firstStart = !m_hasPreviewStarted;
    m_hasPreviewStarted = true;
    m_textureWidth = engine::Screen::width();
    m_textureHeight = engine::Screen::height();
    // The old pair goes before the new one is made, which also clears the active target if it is
    // the old one.
    ReleaseTargets();
    m_texture = std::make_unique<engine::Texture2D>(m_textureWidth, m_textureHeight);
    m_renderTexture = std::make_unique<engine::RenderTexture>(m_textureWidth, m_textureHeight, 24);
    m_renderTexture->Create();
    // Without this return a second preview start would add OnClick again, and one press would save
    // two photos.
    if (!firstStart) return;

    if (engine::GallerySaver* saver = m_gallerySaver.Get()) {
        saver->OnSaveFailed().AddListener(this, &TakePicture::OnGallerySaveError);
        saver->OnSaved().AddListener(this, &TakePicture::OnGallerySaveSuccess);
    }
    if (engine::Button* button = m_button.Get()) {
        button->interactable = true;
        button->onClick.AddListener(this, &TakePicture::OnClick);
    }
}

void TakePicture::TakeCameraSettings(const engine::Camera& original, engine::Camera& copy) {
    copy.fieldOfView = original.fieldOfView;
    copy.orthographic = original.orthographic;
    copy.orthographicSize = original.orthographicSize;
    copy.nearClipPlane = original.nearClipPlane;
    copy.farClipPlane = original.farClipPlane;
    copy.clearFlags = original.clearFlags;
    copy.backgroundColor = original.backgroundColor;
}

void TakePicture::OnClick() {
    // A press can only arrive through the handler added at preview start, so the targets exist.
    if (!m_texture || !m_renderTexture) return;
    // Remembered so that the rendering code running after the press finds the same active target
    // as before.
    engine::RenderTexture* previousActive = engine::RenderTexture::active();
    for (std::size_t i = 0; i < m_copiedCameras.size(); ++i) {
        engine::Camera* copy = m_copiedCameras[i].Get();
        if (!copy) continue;
        // Copied at every press, since the original's projection may have changed after Awake. If
        // the original is gone, the copy renders with the settings it last had.
        if (const engine::Camera* original = m_targetCameras[i].Get()) TakeCameraSettings(*original, *copy);
        engine::Ref<engine::RenderTexture> previousTarget = copy->targetTexture;
        // All copies draw into the same target one after another, so a later camera draws over
        // what the earlier ones left, as far as its clear flags keep it.
        copy->targetTexture.Reset(m_renderTexture.get());
        copy->Render();
        copy->targetTexture = previousTarget;
    }

    // ReadPixels reads from the active render target, so the photo target must be made active
    // first. The rectangle covers it all: on a 1080 by 1920 screen it runs from (0, 0) with width
    // 1080 and height 1920.
    engine::RenderTexture::SetActive(m_renderTexture.get());
    m_texture->ReadPixels(
        engine::Rect{0.0f, 0.0f, static_cast<float>(m_textureWidth), static_cast<float>(m_textureHeight)}, 0,
        0);
    engine::RenderTexture::SetActive(previousActive);

    engine::GallerySaver* saver = m_gallerySaver.Get();
    if (!saver) {
        engine::LogWarning("TakePicture on '{}': no gallery saver; the photo is not saved",
                           GetSceneObject().Name());
        return;
    }
    saver->SaveImage(*m_texture);
}

void TakePicture::OnGallerySaveError(const std::string& message) {
    engine::LogInfo("{}", message);
}

void TakePicture::OnGallerySaveSuccess(const std::string& message) {
    engine::LogInfo("{}", message);
}

void TakePicture::ReleaseTargets() {
    if (m_renderTexture) {
        // An active target must be deselected before it is destroyed, or the engine would be left
        // pointing at a deleted object.
        if (engine::RenderTexture::active() == m_renderTexture.get())
            engine::RenderTexture::SetActive(nullptr);
        m_renderTexture->Release();
    }
    m_renderTexture.reset();
    m_texture.reset();
}

void TakePicture::OnDestroy() {
    // Comes before the early return because Start subscribes to the tracker whether or not a
    // preview ever begins.
    if (engine::FaceTrackerDevice* tracker = engine::FaceTrackerDevice::Current())
        tracker->OnPreviewStarted().RemoveListener(this, &TakePicture::OnPreviewStart);
    // The saver and button listeners and the targets come into being only at the first preview
    // start, so without one nothing else needs undoing.
    if (!m_hasPreviewStarted) return;
    ReleaseTargets();
    if (engine::GallerySaver* saver = m_gallerySaver.Get()) {
        saver->OnSaveFailed().RemoveListener(this, &TakePicture::OnGallerySaveError);
        saver->OnSaved().RemoveListener(this, &TakePicture::OnGallerySaveSuccess);
    }
    if (engine::Button* button = m_button.Get()) button->onClick.RemoveListener(this, &TakePicture::OnClick);
}

}  // namespace Zorbel::UI::SelfieMode
