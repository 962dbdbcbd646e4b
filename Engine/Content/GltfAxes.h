#pragma once
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// The one conversion between glTF's axes and the engine's, used by the model loader and by the
/// content generator that writes the files.
///
/// glTF is right-handed: +Y up, +Z the model's front, so +X is the model's left. The engine is
/// left-handed: +Y up, +Z forward, +X right. Mirroring the x axis maps one onto the other (a
/// model's front stays its front and its left stays its left):
/// - points and directions: (x, y, z) -> (-x, y, z);
/// - rotations: quaternion (x, y, z, w) -> (x, -y, -z, w) (the mirror S q S of the rotation);
/// - matrices (bind poses, node matrices): M -> S M S with S = diag(-1, 1, 1, 1);
/// - triangles: a mirror turns the winding, so (a, b, c) becomes (a, c, b) and faces keep facing
///   outward under the engine's rule that (a, b, c) faces Cross(b - a, c - a).
/// The conversion is its own inverse: the generator applies the same functions to write glTF.
struct GltfAxes {
    /// A point or direction between glTF and engine axes.
    static constexpr Vector3 Point(Vector3 p) { return {-p.x, p.y, p.z}; }
    /// A rotation between glTF and engine axes.
    static constexpr Quaternion Rotation(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }
    /// A scale (unchanged: a mirror keeps the axis lengths).
    static constexpr Vector3 Scale(Vector3 s) { return s; }
    /// An affine matrix between glTF and engine axes.
    static Matrix4x4 Matrix(const Matrix4x4& m) {
        const Matrix4x4 mirror = Matrix4x4::Scale(Vector3(-1.0f, 1.0f, 1.0f));
        return mirror * m * mirror;
    }
    /// Swaps the second and third corner of every triangle of `indices` (length a multiple of 3).
    template <class Indices>
    static void FlipWinding(Indices& indices) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            auto second = indices[i + 1];
            indices[i + 1] = indices[i + 2];
            indices[i + 2] = second;
        }
    }
};

} // namespace engine
