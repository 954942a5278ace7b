/*
 * Checks 4x4 transforms: building one from translation, rotation and scale, applying it to points
 * and directions, and inverting it. The matrix is indexed column first, then row, and that layout
 * is tested directly because code reading the raw floats depends on it.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares one component at a time, so a failure names the axis that is off.
void ExpectVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MatrixTRS, ScalesThenRotatesThenTranslates) {
    const Matrix4x4 m = TRS(Vector3(1.0f, 2.0f, 3.0f), Euler(0.0f, 90.0f, 0.0f), Vector3(2.0f, 3.0f, 4.0f));
    // Forward unit point: scaled to (0, 0, 4), turned to (4, 0, 0), moved to (5, 2, 3).
    ExpectVector(MultiplyPoint(m, Vector3(0.0f, 0.0f, 1.0f)), Vector3(5.0f, 2.0f, 3.0f));
    // Scaled to (0, 3, 0), left alone by a turn about the up axis, then moved to (1, 5, 3).
    ExpectVector(MultiplyPoint(m, Vector3(0.0f, 1.0f, 0.0f)), Vector3(1.0f, 5.0f, 3.0f));
    // Directions ignore the translation.
    ExpectVector(MultiplyVector(m, Vector3(0.0f, 0.0f, 1.0f)), Vector3(4.0f, 0.0f, 0.0f));
}

TEST(MatrixTRS, KeepsTranslationInTheLastColumnOfTheFlatLayout) {
    const Matrix4x4 m = TRS(Vector3(7.0f, 8.0f, 9.0f), Identity(), Vector3(1.0f));
    // Indexing is column first, so flat[12] to flat[14] are m[3][0] to m[3][2], while flat[3] is
    // the bottom row of the first column.
    const float* flat = &m[0][0];
    // Element i is row i % 4, column i / 4.
    EXPECT_EQ(flat[12], 7.0f);
    EXPECT_EQ(flat[13], 8.0f);
    EXPECT_EQ(flat[14], 9.0f);
    EXPECT_EQ(flat[15], 1.0f);
    EXPECT_EQ(flat[3], 0.0f);
    EXPECT_EQ(TRS(Vector3(0.0f), Identity(), Vector3(1.0f)), IdentityMatrix());
}

TEST(MatrixMultiplyPoint, DividesByWForProjectiveMatrices) {
    Matrix4x4 m = IdentityMatrix();
    // w := z, no translation.
    m[2][3] = 1.0f;
    m[3][3] = 0.0f;
    // Here w equals z = 2, so the point is halved.
    ExpectVector(MultiplyPoint(m, Vector3(2.0f, 4.0f, 2.0f)), Vector3(1.0f, 2.0f, 1.0f));
    // w = 0 cannot be divided by; the point comes back undivided.
    ExpectVector(MultiplyPoint(m, Vector3(2.0f, 4.0f, 0.0f)), Vector3(2.0f, 4.0f, 0.0f));
}

TEST(MatrixInverse, UndoesATransformAndIsZeroWhenSingular) {
    const Matrix4x4 m =
        TRS(Vector3(-3.0f, 0.5f, 10.0f), Euler(20.0f, -75.0f, 130.0f), Vector3(0.5f, 2.0f, 3.0f));
    const Vector3 p(1.5f, -2.0f, 0.25f);
    // The scale differs per axis, so transposing the rotation part would not undo this matrix; it
    // takes a full inverse.
    ExpectVector(MultiplyPoint(InverseMatrix(m), MultiplyPoint(m, p)), p);
    ExpectVector(MultiplyVector(InverseMatrix(m), MultiplyVector(m, p)), p);

    // A zero y scale flattens space onto a plane, which cannot be undone. The result is an
    // all-zero matrix rather than infinities or NaN from dividing by a zero determinant.
    const Matrix4x4 flat = TRS(Vector3(1.0f), Identity(), Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(InverseMatrix(flat), Matrix4x4(0.0f));
}

}  // namespace
}  // namespace engine
