#pragma once
// `FaceTracker`: the bridge between the face-tracker device and the selfie scene.
//
// When the front-camera preview starts (`initCameraTexture`, raised by the device on a later frame
// than the start) it calibrates the tracker and lays out the preview quad, its parent and the two
// cameras. Then, on every frame, while the current head of the roster is unlocked and has a mesh
// and bindings, it reads the landmarks, the head pose and the face scale, shows or hides the
// current head, places `anchor3D` from the pose smoothed over `filterWindow` frames and drives the
// head's blend shapes from landmark distances.
//
// Conventions the layout depends on:
// - the device's pose is column-major (element i is row i % 4, column i / 4);
// - the anchor's pose is `m_adjustMatrix` x pose, the correction on the left; the correction turns
//   by -g about z and mirrors x and y, where g is the preview's turn (-90 on some devices, else 90);
// - the preview is turned by g, so the tracker's horizontal field of view is written into the
//   head camera's vertical one. The head camera and the orthographic preview frame the same
//   extent only when the screen's width-to-height ratio matches the image's; scene data is tuned
//   against these formulas, so they stay as they are.
//
// The smoothing rings start zeroed and are never cleared: the first tracked frames average in
// zeros (a quarter of the pose on the first frame with a window of 4) and old poses stay until they
// are overwritten. A frame allocates nothing: the buffers and rings are made when the component
// awakes. Landmarks and frames never go to the log.

#include <array>
#include <map>
#include <regex>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "selfie/tracking/character_bind_data.h"
#include "selfie/tracking/track_status.h"

namespace Zorbel::SelfieMode {

class FaceTracker : public engine::Component {
  public:
    static constexpr int kLandmarkCount = 66;

    FaceTracker();

    float _focal_length = 5120.0f;
    engine::Ref<engine::Camera> ARCamera;
    engine::TransformRef videoPreviewTransform;
    engine::TransformRef anchor3D;
    engine::Ref<engine::Renderer> cameraRenderer;  // may be empty: the preview texture is then not shown
    engine::AssetRef<CharacterBindData> characterBindData;
    int filterWindow = 4;  // below 1 counts as 1
    // One mesh per head in value order; empty slots allowed.
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_skinnedMeshRenderers;

    TrackStatus TrackerStatus() const { return m_trackerStatus; }

    void OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads previous);
    // The preview-start handler; `rotate` plays no part.
    void initCameraTexture(engine::Texture2D* preview, int rotate);

    // Writes the matrix's translation, look rotation and column lengths into the rings, then sets
    // the transform (when given) to the rings' averages and moves to the next ring slot.
    void SetTransformFromMatrix(engine::Transform* transform, const engine::Matrix4x4& matrix);
    void SetBlendShapeFromPointIndices(int pointIndex1, int pointIndex2, float scale, float minValue,
                                       float maxValue, const CharacterBlendshapeData& data);
    void SetBlendShapeFromPointDistance(float distance, float scale, float minValue, float maxValue,
                                        const CharacterBlendshapeData& data);
    // The plain mean over every slot.
    static engine::Vector3 Vector3Average(const std::vector<engine::Vector3>& array);
    // A running interpolation: slot 0, then towards slot i with weight 1 / (i + 1).
    static engine::Quaternion QuaternionAverage(const std::vector<engine::Quaternion>& array);

    // Read-only views of the run-time state.
    bool InitDone() const { return m_initDone; }
    const std::array<float, 9>& IntrinsicCameraMatrix() const { return m_intrinsicCameraMatrix; }
    float Fovx() const { return m_fovx[0]; }
    float Fovy() const { return m_fovy[0]; }
    const engine::Matrix4x4& AdjustMatrix() const { return m_adjustMatrix; }
    const engine::Matrix4x4& ArmMatrix() const { return m_armMatrix; }
    const std::vector<engine::Vector3>& Marker2d() const { return m_marker2d; }
    engine::SkinnedMeshRenderer* CurrentSkinnedMeshRenderer() const { return m_skinnedMeshRenderer.Get(); }

    static const std::regex s_nexus;
    static const std::regex s_six;

    static void Reflect(engine::TypeBuilder<FaceTracker>& t) {
        t.Field("_focal_length", &FaceTracker::_focal_length)
            .Field("ARCamera", &FaceTracker::ARCamera)
            .Field("videoPreviewTransform", &FaceTracker::videoPreviewTransform)
            .Field("anchor3D", &FaceTracker::anchor3D)
            .Field("cameraRenderer", &FaceTracker::cameraRenderer)
            .Field("characterBindData", &FaceTracker::characterBindData)
            .Field("filterWindow", &FaceTracker::filterWindow)
            .Field("m_skinnedMeshRenderers", &FaceTracker::m_skinnedMeshRenderers);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void TrackFace();

    std::map<SelfieModeHeads, engine::Ref<engine::SkinnedMeshRenderer>> m_selfieModeHeadToSkinnedMeshRenderer;
    std::array<float, 9> m_intrinsicCameraMatrix{5120.0f, 0.0f, 320.0f, 0.0f, 5120.0f,
                                                 240.0f,  0.0f, 0.0f,   1.0f};
    std::vector<engine::Vector3> m_marker2d;
    int m_currentFilterFrame = 0;
    std::vector<engine::Vector3> m_localPositionFilter;
    std::vector<engine::Quaternion> m_localRotationFilter;
    std::vector<engine::Vector3> m_localScaleFilter;
    std::array<float, kLandmarkCount * 2> m_trackPoints{};
    std::array<float, 1> m_fovx{};
    std::array<float, 1> m_fovy{};
    std::array<float, 16> m_matrix{};
    engine::Matrix4x4 m_transformationMatrix{0.0f};
    engine::Matrix4x4 m_adjustMatrix{0.0f};
    engine::Matrix4x4 m_armMatrix{0.0f};
    bool m_initDone = false;
    TrackStatus m_trackerStatus = TrackStatus::OFF;
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
};

}  // namespace Zorbel::SelfieMode
