#pragma once
// The face model of the simulated tracker: 66 landmarks in model units (x right, y down, the face
// centre at the origin) and the parameters that place and move it.
//
// The tracker's landmark order, as the points that expressions move:
//   2 chin;  5, 6 left brow outer and inner;  7, 8 right brow inner and outer;
//   14 to 17 left eye outer corner, upper lid, inner corner, lower lid;
//   18 to 21 right eye inner corner, upper lid, outer corner, lower lid;
//   22 and 25 mouth corners;  28 and 29 inner upper and lower lip.
// The other indices outline the face and do not move with expressions.
//
// Neutral model distances: the lids 2 apart, the lips 0, each brow 7 from its eye corner, each
// mouth corner 13 from the chin. Each expression parameter is the model distance it sets.

#include <array>

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace engine {

inline constexpr int kFaceLandmarkCount = 66;

struct SyntheticFace {
    bool present = true;
    float x = 320.0f;  // the face centre in the image, pixels (y down)
    float y = 240.0f;
    float scale = 10.0f;     // image pixels per model unit
    float distance = 50.0f;  // the pose's depth along the camera's z
    float yaw = 0.0f;        // degrees, about the camera's y, x and z axes
    float pitch = 0.0f;
    float roll = 0.0f;
    float eyeLeft = 2.0f;           // lid to lid (15 to 17)
    float eyeRight = 2.0f;          // 19 to 21
    float jaw = 0.0f;               // lip to lip (28 to 29)
    float browLeftOuter = 7.0f;     // 5 to 14
    float browLeftInner = 7.0f;     // 6 to 16
    float browRightInner = 7.0f;    // 7 to 18
    float browRightOuter = 7.0f;    // 8 to 20
    float lipStretchLeft = 13.0f;   // 22 to 2
    float lipStretchRight = 13.0f;  // 25 to 2

    static void Reflect(TypeBuilder<SyntheticFace>& t) {
        t.Field("present", &SyntheticFace::present)
            .Field("x", &SyntheticFace::x)
            .Field("y", &SyntheticFace::y)
            .Field("scale", &SyntheticFace::scale)
            .Field("distance", &SyntheticFace::distance)
            .Field("yaw", &SyntheticFace::yaw)
            .Field("pitch", &SyntheticFace::pitch)
            .Field("roll", &SyntheticFace::roll)
            .Field("eyeLeft", &SyntheticFace::eyeLeft)
            .Field("eyeRight", &SyntheticFace::eyeRight)
            .Field("jaw", &SyntheticFace::jaw)
            .Field("browLeftOuter", &SyntheticFace::browLeftOuter)
            .Field("browLeftInner", &SyntheticFace::browLeftInner)
            .Field("browRightInner", &SyntheticFace::browRightInner)
            .Field("browRightOuter", &SyntheticFace::browRightOuter)
            .Field("lipStretchLeft", &SyntheticFace::lipStretchLeft)
            .Field("lipStretchRight", &SyntheticFace::lipStretchRight);
    }
};

// The model's landmarks for the face's expression, in model units.
std::array<Vector2, kFaceLandmarkCount> FaceModelPoints(const SyntheticFace& face);

// The landmarks in the image: centre + scale * Rot(roll) * model.
std::array<Vector2, kFaceLandmarkCount> FaceImagePoints(const SyntheticFace& face);

}  // namespace engine
