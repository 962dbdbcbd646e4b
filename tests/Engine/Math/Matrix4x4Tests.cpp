/*
 * Checks Matrix4x4 against the vector and quaternion math it has to agree with. A shared table of
 * position, rotation and scale triples is built into matrices, which are then inverted, applied to
 * points and taken apart again, with the original triple as the expected answer. Separate tests
 * cover storage layout, index checks, singular input and the projection matrices. The comparison
 * helpers return an AssertionResult, so a failure shows the values and not just "false".
 */
#include "MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// One set of inputs for Matrix4x4::TRS, with the Euler angles in degrees.
struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from the identity to uneven scale, then to very small scale with a distant position.
// The last row has one negative scale, which mirrors the object and makes the determinant
// negative.
const std::vector<TrsCase> kTrsCases = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 10}, {30, 45, 60}, {2, 3, 4}},
    {{100, -200, 50}, {-10, 170, 5}, {0.01f, 0.5f, 8}},
    {{0, 1, 0}, {15, 0, -30}, {-1, 2, 1}},
};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    // Written so that a NaN distance fails, since NaN <= tolerance is false.
    if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " is not near " << testing::PrintToString(b);
}

::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Compares element by element, so the tolerance is absolute and applies to the
            // translation column as well as to the rotation part.
            if (std::fabs(a(r, c) - b(r, c)) > tolerance) {
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << "): "
                                                     << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// a * b is the identity up to float rounding, judged per element against the size of the terms summed.
::testing::AssertionResult ProductIsIdentity(const Matrix4x4& a, const Matrix4x4& b) {
    const Matrix4x4 product = a * b;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float terms = 0;
            // Rounding error grows with the numbers being summed, even when they cancel. For a
            // translation of 100 times its inverse, element (0, 3) is -100 + 100 = 0 with terms of
            // 200, so about 0.002 is allowed. A fixed limit would be too strict there or too loose
            // elsewhere.
            for (int k = 0; k < 4; ++k) terms += std::fabs(a(r, k) * b(k, c));
            const float expected = r == c ? 1.0f : 0.0f;
            // The added 1e-6 keeps the limit above zero for elements whose terms all vanish.
            if (std::fabs(product(r, c) - expected) > 1e-5f * terms + 1e-6f) {
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") of "
                                                     << testing::PrintToString(product);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Matrix4x4Inverse, TrsTimesInverseIsIdentity) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.position) + testing::PrintToString(c.euler) + testing::PrintToString(c.scale));
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(ProductIsIdentity(m, m.inverse()));
        // The inverse has to work from both sides.
        EXPECT_TRUE(ProductIsIdentity(m.inverse(), m));
        const Vector3 p(3, -7, 2);
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
        // A rotation has determinant 1 and translation does not contribute, so just the scales
        // remain: 2 * 3 * 4 = 24 for the third row and -2 for the mirrored one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
}

TEST(Matrix4x4Inverse, SingularGivesZero) {
    Matrix4x4 repeatedRow = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    // Two equal rows make the matrix singular although none of its scales is zero.
    repeatedRow.SetRow(2, repeatedRow.GetRow(0));
    const std::vector<Matrix4x4> singular = {
        Matrix4x4::zero(),
        Matrix4x4::Scale({0, 1, 1}),
        Matrix4x4::TRS({5, 5, 5}, Quaternion::Euler(30, 40, 50), {1, 0, 1}),
        repeatedRow,
    };
    for (const Matrix4x4& m : singular) {
        SCOPED_TRACE(testing::PrintToString(m));
        const Matrix4x4 inv = m.inverse();
        // All 16 elements must be zero, the bottom right one included, so falling back to the
        // identity would fail.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(inv[i], 0.0f) << "element " << i;
    }
}

TEST(Matrix4x4Transform, MultiplyPointMatchesTrsComposition) {
    const Vector3 p(0.5f, -2, 4);
    for (const TrsCase& c : kTrsCases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        // TRS scales first, then rotates, then adds the position.
        EXPECT_TRUE(Near(m.MultiplyPoint(p), c.position + q * Vector3::Scale(c.scale, p), 1e-3f));
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.position + q * Vector3::Scale(c.scale, p), 1e-3f));
        // Directions take the scale and rotation but not the position.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-3f));
        // The rightmost factor acts first, so this is the same order as in TRS.
        const Matrix4x4 composed =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale);
        EXPECT_TRUE(Near(composed, m, 1e-4f));
        // With w = 1 the translation column is added once; with w = 0 it would drop out.
        EXPECT_TRUE(Near((m * Vector4(p, 1)).xyz(), m.MultiplyPoint3x4(p), 1e-4f));
    }
    // A * B applies B first.
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4x4 b = Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(45, 0, 0), {1, 1, 1});
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
}

TEST(Matrix4x4Decompose, LossyScaleAndRotation) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.scale));
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        // Signs are lost: a scale of (-1, 2, 1) is reported as (1, 2, 1).
        EXPECT_TRUE(Near(m.lossyScale(), {std::fabs(c.scale.x), std::fabs(c.scale.y), std::fabs(c.scale.z)}));
        // Holds for the mirrored row too, because only its x axis is flipped; the y and z axes
        // still point where q sends them, and they are enough to fix the rotation.
        EXPECT_LE(Quaternion::Angle(m.rotation(), q), 1e-2f);
        EXPECT_TRUE(m.ValidTRS());
    }
    Matrix4x4 sheared = Matrix4x4::identity();
    // The y column becomes (0.5, 1, 0), no longer perpendicular to the x column (1, 0, 0), which
    // no mix of translation, rotation and scale can produce.
    sheared(0, 1) = 0.5f;
    EXPECT_FALSE(sheared.ValidTRS());
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).ValidTRS());
}

TEST(Matrix4x4Layout, ColumnMajorRowColumnAccess) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    EXPECT_FLOAT_EQ(m(0, 3), 7.0f);
    EXPECT_FLOAT_EQ(m.m13, 8.0f);
    // Columns are stored one after another, so row 2 of column 3 is at 3 * 4 + 2 = 14.
    EXPECT_FLOAT_EQ(m.data()[14], 9.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    EXPECT_EQ(m.transpose().GetRow(3), Vector4(7, 8, 9, 1));
    m.SetColumn(1, {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(m(2, 1), 3.0f);
    // The call operator returns a reference into the same storage as the named fields, so the
    // write shows up in m30.
    m(3, 0) = 5;
    EXPECT_FLOAT_EQ(m.m30, 5.0f);
    // Row and column are checked separately. A check on the combined index would miss this one,
    // since 4 + 0 * 4 = 4 is a valid position that belongs to element (0, 1).
    EXPECT_THROW(m(4, 0), IndexOutOfRangeException);
    EXPECT_THROW(m(0, -1), IndexOutOfRangeException);
    EXPECT_THROW(m.GetColumn(4), IndexOutOfRangeException);
    EXPECT_THROW(m.SetRow(-1, {}), IndexOutOfRangeException);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::identity());
    EXPECT_NE(Matrix4x4::zero(), Matrix4x4::identity());
}

TEST(Matrix4x4Projection, MapsNearAndFarToClipRange) {
    const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.5f, 100);
    // View space looks down negative z, and depth runs from -1 at the near plane to 1 at the far
    // plane. MultiplyPoint has to divide by w for this to come out.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -0.5f}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}, 1e-3f));
    // The top edge of the view at distance d is d * tan(30 degrees).
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 10 * std::tan(Mathf::PI / 6), -10}), {0, 1, p.MultiplyPoint({0, 0, -10}).z}));

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Opposite corners of the box, one on the near plane and one on the far plane, together check
    // all six limits.
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, 2, -1}), {-1, 1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, -11}), {1, -1, 1}));
}
