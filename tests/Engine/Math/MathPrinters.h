/*
 * Lets gtest print the engine's math values as readable text instead of raw bytes. The functions
 * sit in the same namespace as the types, which is how gtest's unqualified PrintTo call finds
 * them, and they are inline so that several test sources can include them.
 */
#pragma once
// Readable gtest failure output for the math types (found by argument-dependent lookup).
#include "Engine/Math/Math.h"

#include <ostream>

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    // Rows share one line, parted by semicolons: the identity starts "[1, 0, 0, 0; 0, 1, 0, 0;".
    for (int r = 0; r < 4; ++r) {
        *os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c) *os << m(r, c) << (c < 3 ? ", " : "");
        *os << (r == 3 ? "]" : ";");
    }
}
inline void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "Bounds(center ";
    PrintTo(b.center, os);
    *os << ", extents ";
    PrintTo(b.extents, os);
    *os << ")";
}

} // namespace engine
