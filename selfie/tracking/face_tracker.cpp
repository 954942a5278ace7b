/*
 * Turns device data into head movement in two stages. The preview callback calibrates the device,
 * lays out the scene and sets `m_initDone`; until then `TrackFace` does nothing, because the
 * correction matrix is still zero. After that each update passes landmarks to the blend-shape
 * weights and the pose through the smoothing rings to the anchor. The roster's change event
 * selects the mesh that receives the weights. The three rings share one write index, so they must
 * keep equal lengths.
 */
#include "selfie/tracking/face_tracker.h"

#include <cmath>

#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/math/mathf.h"
#include "engine/render/devices/face_tracker.h"
#include "selfie/heads/character_manager.h"
#include "selfie/heads/head_slots.h"

namespace Zorbel::SelfieMode {

using engine::FaceTrackerDevice;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

const std::regex FaceTracker::s_nexus("nexus", std::regex::icase);
const std::regex FaceTracker::s_six("6", std::regex::icase);

namespace {

// The driven bindings in the order they are applied: the binding, its two landmarks and its window
// of landmark distance over face scale.
struct BlendShapeBinding {
    CharacterBlendshapeData CharacterBindData::*data;
    int point1;
    int point2;
    float minValue;
    float maxValue;
};

// A window may run downwards: for an eye, 2.0 to 0.5 puts a ratio of 1.25 halfway, since (1.25 -
// 2) / (0.5 - 2) = 0.5, so the weight moves towards `limits.y` as the lids close. Inner brows and
// lowerers measure the same landmarks over separate windows, 7 to 9 and 5.5 to 4. If an asset
// gives two rows the same blend shape, the later row's weight stands.
constexpr BlendShapeBinding kBindings[] = {
    {&CharacterBindData::jaw, 28, 29, 0.0f, 10.0f},
    {&CharacterBindData::eyeLeft, 15, 17, 2.0f, 0.5f},
    {&CharacterBindData::eyeRight, 19, 21, 2.0f, 0.5f},
    {&CharacterBindData::browLeftOuter, 5, 14, 7.0f, 9.0f},
    {&CharacterBindData::browRightOuter, 8, 20, 7.0f, 8.5f},
    {&CharacterBindData::browLeftInner, 6, 16, 7.0f, 9.0f},
    {&CharacterBindData::browRightInner, 7, 18, 7.0f, 9.0f},
    {&CharacterBindData::browLeftLowerer, 6, 16, 5.5f, 4.0f},
    {&CharacterBindData::browRightLowerer, 7, 18, 5.5f, 4.0f},
    {&CharacterBindData::lipStretcherLeft, 22, 2, 13.0f, 17.0f},
    {&CharacterBindData::lipStretcherRight, 25, 2, 13.0f, 17.0f},
};

// The roster's current head, when there is a roster with heads in it.
CharacterManager* RosterWithHeads() {
    CharacterManager* roster = CharacterManager::Instance();
    return roster && !roster->AvailableSelfieModeHeads().empty() ? roster : nullptr;
}

}  // namespace

FaceTracker::FaceTracker() : m_marker2d(kLandmarkCount, Vector3(0.0f)) {}

void FaceTracker::Awake() {
    if (filterWindow < 1)
        engine::LogWarning("FaceTracker on '{}': filterWindow {} counts as 1", GetSceneObject().Name(),
                           filterWindow);
    // The ring size is fixed here, so a later change to `filterWindow` has no effect. At least one
    // slot is needed because `SetTransformFromMatrix` writes without checking for an empty ring.
    const auto ring = static_cast<std::size_t>(filterWindow < 1 ? 1 : filterWindow);
    m_localPositionFilter.assign(ring, Vector3(0.0f));
    m_localRotationFilter.assign(ring, Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    m_localScaleFilter.assign(ring, Vector3(0.0f));
    m_currentFilterFrame = 0;
    m_marker2d.assign(kLandmarkCount, Vector3(0.0f));
    m_selfieModeHeadToSkinnedMeshRenderer.clear();
    ForEachHeadSlot(m_skinnedMeshRenderers, "FaceTracker", "m_skinnedMeshRenderers",
                    [&](SelfieModeHeads head, const engine::Ref<engine::SkinnedMeshRenderer>& mesh) {
                        // Empty slots get no entry, so choosing such a head clears the current
                        // mesh and tracking pauses.
                        if (mesh) m_selfieModeHeadToSkinnedMeshRenderer.emplace(head, mesh);
                    });
    // Registered for the driver's whole life.
    FaceTrackerDevice::Get(GetWorld()).OnPreviewStarted().AddListener<&FaceTracker::initCameraTexture>(this);
}

void FaceTracker::OnEnable() {
    if (CharacterManager* roster = CharacterManager::Instance())
        roster->OnCharacterChanged().AddListener<&FaceTracker::OnCharacterChanged>(this);
}

void FaceTracker::OnDisable() {
    if (CharacterManager* roster = CharacterManager::Instance())
        roster->OnCharacterChanged().RemoveListener<&FaceTracker::OnCharacterChanged>(this);
}

void FaceTracker::Start() {
    if (CharacterManager* roster = RosterWithHeads()) {
        const SelfieModeHeads current = roster->CurrentSelfieModeHead();
        // The event reports only changes, so the head already selected is passed in by hand. The
        // handler ignores its second argument, which is why the same head can serve for both.
        OnCharacterChanged(current, current);
    }
    // The preview listener was added in `Awake`, before the device is started here, so the first
    // preview cannot be missed.
    FaceTrackerDevice::Initialize();
    engine::Application::SetTargetFrameRate(60);
}

void FaceTracker::OnDestroy() {
    // Unsubscribes before the shutdown, so the device keeps no callback into a component that is
    // being destroyed.
    FaceTrackerDevice::Get(GetWorld())
        .OnPreviewStarted()
        .RemoveListener<&FaceTracker::initCameraTexture>(this);
    FaceTrackerDevice::Shutdown();
}

void FaceTracker::OnCharacterChanged(SelfieModeHeads current, SelfieModeHeads) {
    auto it = m_selfieModeHeadToSkinnedMeshRenderer.find(current);
    m_skinnedMeshRenderer.Reset(it == m_selfieModeHeadToSkinnedMeshRenderer.end() ? nullptr
                                                                                  : it->second.Get());
}

void FaceTracker::initCameraTexture(engine::Texture2D* preview, int) {
    if (!preview) {
        engine::LogWarning("FaceTracker: the preview started without a texture; the layout is unchanged");
        return;
    }
    if (engine::Renderer* quad = cameraRenderer.Get()) quad->material()->SetMainTexture(preview);
    const int width = preview->width();
    const int height = preview->height();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    // The principal point is halved in integers.
    const float cx = static_cast<float>(width / 2);
    // An odd size loses its half: a height of 481 gives 240, not 240.5.
    const float cy = static_cast<float>(height / 2);
    // The nine values are a 3x3 matrix stored row by row: focal lengths on the diagonal, the image
    // centre in the last column. They must be set before `Calibrate`, which receives them and
    // fills the fields of view used below.
    m_intrinsicCameraMatrix[0] = _focal_length;
    m_intrinsicCameraMatrix[4] = _focal_length;
    m_intrinsicCameraMatrix[2] = cx;
    m_intrinsicCameraMatrix[5] = cy;
    FaceTrackerDevice::Calibrate(m_intrinsicCameraMatrix.data(), w, h, m_fovx.data(), m_fovy.data());

    const std::string& model = engine::SystemInfo::deviceModel();
    // Both patterns must occur somewhere in the model name, in either case; a name with "nexus"
    // but no "6" still gives 90.
    const float g = std::regex_search(model, s_nexus) && std::regex_search(model, s_six) ? -90.0f : 90.0f;
    const float sinG = std::sin(g * engine::kDeg2Rad);

    if (engine::Transform* quad = videoPreviewTransform.Get()) {
        quad->SetLocalScale(Vector3(w, h, 1.0f));
        quad->SetLocalPosition(Vector3(cx, cy, 1.0f));
        if (engine::Transform* parent = quad->Parent()) {
            parent->SetEulerAngles(Vector3(0.0f, 0.0f, g));
            // Cancels the shift that the turn gives the quad. For a 640 x 480 image and g = 90,
            // the centre (320, 240) turns to (-240, 320), and a parent at (240, -320) brings it
            // back to x = y = 0, provided the parent is unscaled.
            parent->SetLocalPosition(Vector3(sinG * cy, -(sinG * cx), _focal_length));
        }
    } else {
        engine::LogWarning("FaceTracker on '{}': no videoPreviewTransform to lay out",
                           GetSceneObject().Name());
    }

    if (engine::Camera* main = engine::Camera::main()) {
        // Converted to float first, since 1920 / 1080 in integers would be 1. The turned image's
        // height lies across the screen, so its half, (h / w) * cx, is the half-width to fill. For
        // 640 x 480 on a 1080 x 1920 screen the size is 240 * 1.78, about 427.
        const float screenRatio =
            static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
        main->orthographicSize = screenRatio * (h / w) * cx;
    }
    if (engine::Camera* headCamera = ARCamera.Get()) headCamera->fieldOfView = m_fovx[0];

    m_adjustMatrix = engine::TRS(Vector3(0.0f), engine::Euler(0.0f, 0.0f, -g), Vector3(-1.0f, -1.0f, 1.0f));
    // Set last, so that tracking starts only with the calibration and correction matrix in place.
    m_initDone = true;
}

void FaceTracker::Update() {
    TrackFace();
}

void FaceTracker::TrackFace() {
    const CharacterBindData* bindings = characterBindData.Get();
    // These early exits leave the head's visibility and the tracker status as they were; only a
    // failed landmark read hides the head.
    if (!m_initDone || !m_skinnedMeshRenderer || !bindings) return;
    CharacterManager* roster = RosterWithHeads();
    if (!roster || !Globals::SaveData().GetIsHeadUnlocked(roster->CurrentSelfieModeHead())) return;

    engine::SceneObject* head = roster->CurrentSelfieModeHeadObject();
    if (FaceTrackerDevice::GetLandmarks(m_trackPoints.data()) <= 0) {
        m_trackerStatus = TrackStatus::RECOVERING;
        if (head && head->ActiveSelf()) head->SetActive(false);
        // Leaves before the rings are written, so lost frames add nothing to the smoothing and the
        // anchor keeps its last pose.
        return;
    }
    m_trackerStatus = TrackStatus::OK;
    if (head && !head->ActiveSelf()) head->SetActive(true);

    // The device buffer alternates x and y: landmark 28 is read from elements 56 and 57, and the
    // last one, 65, from 130 and 131 of 132.
    for (std::size_t i = 0; i < m_marker2d.size(); ++i)
        m_marker2d[i] = Vector3(m_trackPoints[2 * i], m_trackPoints[2 * i + 1], 0.0f);

    FaceTrackerDevice::GetPose(m_matrix.data(), m_intrinsicCameraMatrix.data(), nullptr, 0);
    // The matrix is indexed column first, so device element 13 becomes column 3, row 1, part of
    // the translation.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m_transformationMatrix[c][r] = m_matrix[static_cast<std::size_t>(c * 4 + r)];
    m_armMatrix = m_adjustMatrix * m_transformationMatrix;
    // Called even without an anchor, so the rings keep filling.
    SetTransformFromMatrix(anchor3D.Get(), m_armMatrix);

    const float scale = FaceTrackerDevice::GetScale();
    // A scale that is not a positive number would turn every weight into NaN: skip this frame's.
    if (!std::isfinite(scale) || scale <= 0.0f) return;
    for (const BlendShapeBinding& b : kBindings)
        SetBlendShapeFromPointIndices(b.point1, b.point2, scale, b.minValue, b.maxValue, bindings->*b.data);
}

void FaceTracker::SetTransformFromMatrix(engine::Transform* transform, const Matrix4x4& matrix) {
    const Vector3 translation(matrix[3]);
    // Column 2 is taken as forward and column 1 as up. The correction's x and y mirror together
    // equal a half turn about z, so the rotation carries it and the column lengths below can stay
    // positive.
    const Quaternion rotation = engine::LookRotation(Vector3(matrix[2]), Vector3(matrix[1]));
    const Vector3 scale(glm::length(matrix[0]), glm::length(matrix[1]), glm::length(matrix[2]));

    const auto slot = static_cast<std::size_t>(m_currentFilterFrame);
    m_localPositionFilter[slot] = translation;
    m_localRotationFilter[slot] = rotation;
    m_localScaleFilter[slot] = scale;
    if (transform) {
        transform->SetLocalPosition(Vector3Average(m_localPositionFilter));
        transform->SetLocalRotation(QuaternionAverage(m_localRotationFilter));
        transform->SetLocalScale(Vector3Average(m_localScaleFilter));
    }
    if (++m_currentFilterFrame >= static_cast<int>(m_localPositionFilter.size())) m_currentFilterFrame = 0;
}

void FaceTracker::SetBlendShapeFromPointIndices(int pointIndex1, int pointIndex2, float scale, float minValue,
                                                float maxValue, const CharacterBlendshapeData& data) {
    const int count = static_cast<int>(m_marker2d.size());
    // A bad index leaves the weight as it was.
    if (pointIndex1 < 0 || pointIndex1 >= count || pointIndex2 < 0 || pointIndex2 >= count) return;
    const Vector3& a = m_marker2d[static_cast<std::size_t>(pointIndex1)];
    const Vector3& b = m_marker2d[static_cast<std::size_t>(pointIndex2)];
    // Only x and y count; landmarks carry no depth.
    const float distance = glm::length(engine::Vector2(a.x - b.x, a.y - b.y));
    SetBlendShapeFromPointDistance(distance, scale, minValue, maxValue, data);
}

void FaceTracker::SetBlendShapeFromPointDistance(float distance, float scale, float minValue, float maxValue,
                                                 const CharacterBlendshapeData& data) {
    // Dividing by the face scale keeps a weight steady as the face nears the camera. For the jaw,
    // distance 15 at scale 3 gives 5, halfway through 0 to 10, so limits of 0 and 100 give weight
    // 50. The scale must not be zero; `TrackFace` checks this, and other callers have to as well.
    const float t = engine::InverseLerp(minValue, maxValue, distance / scale);
    const float weight = engine::Lerp(data.limits.x, data.limits.y, t);
    if (engine::SkinnedMeshRenderer* mesh = m_skinnedMeshRenderer.Get())
        mesh->SetBlendShapeWeight(data.blendShapeIndex, weight);
}

Vector3 FaceTracker::Vector3Average(const std::vector<Vector3>& array) {
    Vector3 sum(0.0f);
    for (const Vector3& v : array) sum += v;
    return array.empty() ? sum : sum / static_cast<float>(array.size());
}

Quaternion FaceTracker::QuaternionAverage(const std::vector<Quaternion>& array) {
    if (array.empty()) return engine::Identity();
    Quaternion average = array[0];
    // Weights of 1/2, 1/3, 1/4 give each slot a roughly equal share when the rotations are close.
    // Slots are taken in ring order, not by age, and the blend can depend on that order.
    for (std::size_t i = 1; i < array.size(); ++i)
        average = engine::Slerp(average, array[i], 1.0f / static_cast<float>(i + 1));
    return average;
}

}  // namespace Zorbel::SelfieMode
