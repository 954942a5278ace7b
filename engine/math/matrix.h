#pragma once
// 4x4 transformation matrices.
//
// Matrix4x4 is GLM's column-major mat4: m[c][r] is the entry in column c, row r, so element i of
// the flat array is row i % 4, column i / 4. Points and vectors are columns multiplied on the
// right (m * p), so TRS applies scale, then rotation, then translation.

#include <glm/mat4x4.hpp>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

using Matrix4x4 = glm::mat4;

Matrix4x4 IdentityMatrix();
// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// m * (p, 1), divided by the resulting w when that is neither 0 nor 1 (projective matrices).
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);
// m * (v, 0): the upper 3x3 only, no translation.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);
// The inverse, or the zero matrix when m is singular (never infinities or NaN).
Matrix4x4 InverseMatrix(const Matrix4x4& m);

}  // namespace engine
