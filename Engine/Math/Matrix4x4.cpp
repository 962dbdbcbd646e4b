/*
 * Builds rotation, TRS and projection matrices and derives inverse, determinant, scale and
 * rotation from existing ones. Code that names mRC fields thinks in rows and columns, while
 * inverse walks the flat storage order, so both depend on the column-major layout. TRS starts from
 * Rotate, operator* sends the columns of one matrix through the matrix-vector product of the
 * other, and rotation hands two axes to Quaternion::LookRotation. The builders start from the
 * identity or from zero() and rely on that start for the elements they never write.
 */
#include "Engine/Math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Lets the caller's message say whether a row or a column index was wrong. Without this check
// operator() would still throw, but with its general matrix message.
void CheckIndex(int index, const char* message) {
    if (index < 0 || index >= 4) throw IndexOutOfRangeException(message);
}

} // namespace

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, "Invalid column index!");
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    CheckIndex(index, "Invalid column index!");
    (*this)(0, index) = column.x;
    (*this)(1, index) = column.y;
    (*this)(2, index) = column.z;
    (*this)(3, index) = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, "Invalid row index!");
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    CheckIndex(index, "Invalid row index!");
    (*this)(index, 0) = row.x;
    (*this)(index, 1) = row.y;
    (*this)(index, 2) = row.z;
    (*this)(index, 3) = row.w;
}

// For a quarter turn about z, q = (0, 0, 0.7071, 0.7071), zz and wz are both 1, so m00 = 0, m10 =
// 1 and m01 = -1, which takes +x to +y. Nothing here normalises q, and the 1 - (...) diagonal
// holds only for unit length.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz); m.m01 = xy - wz;          m.m02 = xz + wy;
    m.m10 = xy + wz;          m.m11 = 1.0f - (xx + zz); m.m12 = yz - wx;
    m.m20 = xz - wy;          m.m21 = yz + wx;          m.m22 = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    Matrix4x4 m = Rotate(q);
    // Scaling whole columns multiplies by S on the right, so the scale acts before the rotation;
    // scaling rows would apply it afterwards. Column 3 stays out of it, which keeps the
    // translation unscaled.
    m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
    m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
    m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
    m.m03 = pos.x; m.m13 = pos.y; m.m23 = pos.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    // m33 has to be 0 here, unlike in the identity: with m32 = -1 the resulting w is then exactly
    // -z, the divisor that makes distant things smaller.
    Matrix4x4 m = zero();
    m.m00 = f / aspect;
    m.m11 = f;
    // With zNear = 1 and zFar = 3, depth is -2, m22 is -2 and m23 is -3. A point at z = -1 gets
    // clip z -1 and w 1, one at z = -3 gets clip z 3 and w 3, so the divide yields -1 and +1.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // The identity start keeps m33 at 1, so w stays 1. Each axis is scaled and then shifted: left
    // = 0 and right = 10 give m00 = 0.2 and m03 = -1, taking x = 0 to -1 and x = 10 to 1. Opposite
    // bounds must differ, as their difference is a divisor.
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double precision, so that ill-conditioned but regular matrices keep their digits.
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = (*this)[i]; // a[col * 4 + row]
    double inv[16];
    // inv receives the adjugate in the same layout as a, so no transpose is needed at the end.
    // Each entry is a signed 3x3 determinant, still to be divided by det.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Row 0 of the adjugate times column 0 of the matrix is the determinant, so the cofactors
    // above are reused. Every element takes part in it, so a NaN or infinite input makes det
    // non-finite and ends in the zero matrix.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) {
        const auto value = static_cast<float>(inv[i] / det);
        // A nonzero det can still lead to entries beyond float range: an x scale of 1e-40 needs
        // 1e40 in the inverse. Returning zero() discards the entries already written, so callers
        // never get a partly filled matrix.
        if (!std::isfinite(value)) return zero();
        result[i] = value;
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    }
    return t;
}

float Matrix4x4::determinant() const {
    const double a = m00, b = m01, c = m02, d = m03;
    const double e = m10, f = m11, g = m12, h = m13;
    const double i = m20, j = m21, k = m22, l = m23;
    const double m = m30, n = m31, o = m32, p = m33;
    // These 2x2 determinants of the bottom two rows are shared by the cofactors of the expansion
    // along the top row. The letters a to p run row by row, unlike the storage order, and the
    // local m is element m30.
    const double kp_lo = k * p - l * o, jp_ln = j * p - l * n, jo_kn = j * o - k * n;
    const double ip_lm = i * p - l * m, io_km = i * o - k * m, in_jm = i * n - j * m;
    return static_cast<float>(a * (f * kp_lo - g * jp_ln + h * jo_kn) - b * (e * kp_lo - g * ip_lm + h * io_km) +
                              c * (e * jp_ln - f * ip_lm + h * in_jm) - d * (e * jo_kn - f * io_km + g * in_jm));
}

// A length cannot show a mirrored axis: a matrix from TRS with scale (-2, 1, 1) reports (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(), Vector3(m02, m12, m22).magnitude()};
}

// LookRotation normalises both axes, which removes the scale. Column 0 is not read, so a mirrored
// x axis leaves no trace in the result.
Quaternion Matrix4x4::rotation() const {
    return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

bool Matrix4x4::ValidTRS() const {
    if (m30 != 0.0f || m31 != 0.0f || m32 != 0.0f || m33 != 1.0f) return false;
    const Vector3 c0(m00, m10, m20), c1(m01, m11, m21), c2(m02, m12, m22);
    const float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
    if (l0 == 0.0f || l1 == 0.0f || l2 == 0.0f) return false;
    constexpr float kTolerance = 1e-4f;
    // Multiplying the tolerance by both lengths turns it into a limit on the cosine between the
    // axes, independent of scale; 1e-4 allows about 0.006 degrees away from square. Mirrored axes
    // pass, because only perpendicularity is tested.
    return std::fabs(Vector3::Dot(c0, c1)) <= kTolerance * l0 * l1 &&
           std::fabs(Vector3::Dot(c0, c2)) <= kTolerance * l0 * l2 &&
           std::fabs(Vector3::Dot(c1, c2)) <= kTolerance * l1 * l2;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector3 p = MultiplyPoint3x4(point);
    // The bottom row gives w, which is 1 for affine matrices. With a Perspective matrix a point at
    // z = -3 is divided by 3.
    const float w = m30 * point.x + m31 * point.y + m32 * point.z + m33;
    return p / w;
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    // Column c of the product is lhs applied to column c of rhs, matching the constructor that
    // takes columns.
    return {lhs * Vector4(rhs.m00, rhs.m10, rhs.m20, rhs.m30), lhs * Vector4(rhs.m01, rhs.m11, rhs.m21, rhs.m31),
            lhs * Vector4(rhs.m02, rhs.m12, rhs.m22, rhs.m32), lhs * Vector4(rhs.m03, rhs.m13, rhs.m23, rhs.m33)};
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    for (int c = 0; c < 4; ++c) {
        if (lhs.GetColumn(c) != rhs.GetColumn(c)) return false;
    }
    return true;
}

} // namespace engine
