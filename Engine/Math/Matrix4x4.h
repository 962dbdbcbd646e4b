#pragma once
#include "Engine/Errors/Exceptions.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector4.h"

namespace engine {

/// A 4x4 float matrix applied to column vectors (M * v), so A * B applies B first.
/// Field mRC is row R, column C; fields are stored column by column (m00, m10, m20, m30, m01, ...),
/// which is the layout OpenGL expects with transpose = GL_FALSE. == compares columns approximately.
struct Matrix4x4 {
    /// Column 0: elements mR0 (row R).
    float m00 = 1.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    /// Column 1: elements mR1 (row R).
    float m01 = 0.0f, m11 = 1.0f, m21 = 0.0f, m31 = 0.0f;
    /// Column 2: elements mR2 (row R).
    float m02 = 0.0f, m12 = 0.0f, m22 = 1.0f, m32 = 0.0f;
    /// Column 3 (translation in an affine matrix): elements mR3 (row R).
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 1.0f;

    /// The identity matrix.
    constexpr Matrix4x4() = default;
    /// The matrix with these four columns.
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
          m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
          m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

    /// Element at `row`, `column` (0-3 each); throws IndexOutOfRangeException otherwise.
    float& operator()(int row, int column) { return this->*Element(row, column); }
    /// Element at `row`, `column` (0-3 each); throws IndexOutOfRangeException otherwise.
    float operator()(int row, int column) const { return this->*Element(row, column); }
    /// Element `index` (0-15) in storage order, i.e. row index % 4, column index / 4; throws when out of range.
    float& operator[](int index) { return this->*Element(index); }
    /// Element `index` (0-15) in storage order, i.e. row index % 4, column index / 4; throws when out of range.
    float operator[](int index) const { return this->*Element(index); }
    /// Pointer to the 16 floats in storage (column-major) order, for uploading to the GPU; valid while this lives.
    const float* data() const { return &m00; }

    /// Column `index` (0-3); throws IndexOutOfRangeException otherwise.
    Vector4 GetColumn(int index) const;
    /// Replaces column `index` (0-3); throws IndexOutOfRangeException otherwise.
    void SetColumn(int index, Vector4 column);
    /// Row `index` (0-3); throws IndexOutOfRangeException otherwise.
    Vector4 GetRow(int index) const;
    /// Replaces row `index` (0-3); throws IndexOutOfRangeException otherwise.
    void SetRow(int index, Vector4 row);

    /// The identity matrix.
    static constexpr Matrix4x4 identity() { return {}; }
    /// The all-zero matrix.
    static constexpr Matrix4x4 zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }
    /// Translation by `pos`, then rotation by `q`, then scale by `s` applied first: T * R * S.
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    /// Scale along the axes by `vector`.
    static constexpr Matrix4x4 Scale(Vector3 vector) {
        return {Vector4(vector.x, 0, 0, 0), Vector4(0, vector.y, 0, 0), Vector4(0, 0, vector.z, 0), Vector4(0, 0, 0, 1)};
    }
    /// Translation by `vector`.
    static constexpr Matrix4x4 Translate(Vector3 vector) {
        return {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(vector, 1)};
    }
    /// Rotation by `q` (assumed unit length).
    static Matrix4x4 Rotate(Quaternion q);
    /// OpenGL projection: view space looks down -z, clip z from -w (near) to +w (far); fov vertical, degrees.
    /// Expects fov in (0, 180), aspect (width / height) > 0 and 0 < zNear < zFar; anything else gives a useless matrix.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    /// OpenGL orthographic projection of the box [left, right] x [bottom, top] x [-zNear, -zFar] to clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    /// The inverse; the zero matrix when this matrix is singular (or so nearly that the inverse overflows).
    Matrix4x4 inverse() const;
    /// The transpose.
    Matrix4x4 transpose() const;
    /// The determinant.
    float determinant() const;
    /// Scale recovered as the lengths of the first three columns (always >= 0).
    Vector3 lossyScale() const;
    /// Rotation of the 3x3 part with scale removed: +z along column 2, +y as close to column 1 as possible.
    Quaternion rotation() const;
    /// True when the 3x3 part is a rotation times a scale with no zero axis and the bottom row is (0, 0, 0, 1).
    bool ValidTRS() const;

    /// The point `point` (w = 1) transformed and divided by the resulting w (infinite components when w is 0).
    Vector3 MultiplyPoint(Vector3 point) const;
    /// The point `point` transformed by the upper 3x4 part (affine, no divide).
    constexpr Vector3 MultiplyPoint3x4(Vector3 point) const {
        return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
                m10 * point.x + m11 * point.y + m12 * point.z + m13,
                m20 * point.x + m21 * point.y + m22 * point.z + m23};
    }
    /// The direction `vector` transformed by the 3x3 part (no translation).
    constexpr Vector3 MultiplyVector(Vector3 vector) const {
        return {m00 * vector.x + m01 * vector.y + m02 * vector.z,
                m10 * vector.x + m11 * vector.y + m12 * vector.z,
                m20 * vector.x + m21 * vector.y + m22 * vector.z};
    }

private:
    using Field = float Matrix4x4::*;
    static Field Element(int index) {
        static constexpr Field kFields[16] = {
            &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
            &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
            &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
            &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
        if (index < 0 || index >= 16) throw IndexOutOfRangeException("Invalid matrix index!");
        return kFields[index];
    }
    static Field Element(int row, int column) {
        if (row < 0 || row >= 4 || column < 0 || column >= 4) throw IndexOutOfRangeException("Invalid matrix index!");
        return Element(row + column * 4);
    }
};

static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "Matrix4x4 must be 16 packed floats for data()");

/// The matrix applying rhs first, then lhs.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
/// The column vector `vector` transformed by `lhs`.
constexpr Vector4 operator*(const Matrix4x4& lhs, Vector4 vector) {
    return {lhs.m00 * vector.x + lhs.m01 * vector.y + lhs.m02 * vector.z + lhs.m03 * vector.w,
            lhs.m10 * vector.x + lhs.m11 * vector.y + lhs.m12 * vector.z + lhs.m13 * vector.w,
            lhs.m20 * vector.x + lhs.m21 * vector.y + lhs.m22 * vector.z + lhs.m23 * vector.w,
            lhs.m30 * vector.x + lhs.m31 * vector.y + lhs.m32 * vector.z + lhs.m33 * vector.w};
}
/// True when every column compares equal as a Vector4 (approximately).
bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
/// Negation of the approximate ==.
inline bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) { return !(lhs == rhs); }

} // namespace engine
