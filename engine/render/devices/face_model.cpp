#include "engine/render/devices/face_model.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

std::array<Vector2, kFaceLandmarkCount> FaceModelPoints(const SyntheticFace& f) {
    std::array<Vector2, kFaceLandmarkCount> p{};
    // The outline: every index first sits on an oval around the face; the moving points follow.
    for (int i = 0; i < kFaceLandmarkCount; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(kFaceLandmarkCount) * 2.0f * kPi;
        p[static_cast<std::size_t>(i)] = Vector2(8.0f * std::cos(a), 11.0f * std::sin(a));
    }
    constexpr float kEyeY = -6.0f;
    constexpr float kMouthY = 3.0f;
    const Vector2 chin(0.0f, 15.0f);
    p[2] = chin;
    p[14] = Vector2(-6.0f, kEyeY);
    p[15] = Vector2(-4.0f, kEyeY - f.eyeLeft * 0.5f);
    p[16] = Vector2(-2.0f, kEyeY);
    p[17] = Vector2(-4.0f, kEyeY + f.eyeLeft * 0.5f);
    p[18] = Vector2(2.0f, kEyeY);
    p[19] = Vector2(4.0f, kEyeY - f.eyeRight * 0.5f);
    p[20] = Vector2(6.0f, kEyeY);
    p[21] = Vector2(4.0f, kEyeY + f.eyeRight * 0.5f);
    // Brows straight above their eye corners.
    p[5] = p[14] - Vector2(0.0f, f.browLeftOuter);
    p[6] = p[16] - Vector2(0.0f, f.browLeftInner);
    p[7] = p[18] - Vector2(0.0f, f.browRightInner);
    p[8] = p[20] - Vector2(0.0f, f.browRightOuter);
    // Mouth corners along fixed directions from the chin: (-5, -12) / 13 and (5, -12) / 13, which
    // puts the neutral corners at (-5, 3) and (5, 3).
    p[22] = chin + Vector2(-5.0f, -12.0f) * (f.lipStretchLeft / 13.0f);
    p[25] = chin + Vector2(5.0f, -12.0f) * (f.lipStretchRight / 13.0f);
    p[28] = Vector2(0.0f, kMouthY);
    p[29] = Vector2(0.0f, kMouthY + f.jaw);
    return p;
}

std::array<Vector2, kFaceLandmarkCount> FaceImagePoints(const SyntheticFace& face) {
    std::array<Vector2, kFaceLandmarkCount> points = FaceModelPoints(face);
    const float roll = face.roll * kDeg2Rad;
    const float c = std::cos(roll);
    const float s = std::sin(roll);
    for (Vector2& p : points) {
        const Vector2 turned(c * p.x - s * p.y, s * p.x + c * p.y);
        p = Vector2(face.x, face.y) + turned * face.scale;
    }
    return points;
}

}  // namespace engine
