/*
 * Creates, combines and interpolates rotations, converting between degrees outside and half angles
 * in radians inside. LookRotation builds an orthonormal basis and passes it to FromBasis, or falls
 * back to FromToRotation, which in turn uses AngleAxis for opposite directions. Slerp, Lerp and
 * RotateTowards all end in an unclamped interpolation that normalises its result. Degenerate
 * input, such as a zero axis or a zero quaternion, becomes the identity instead of a division by
 * zero.
 */
#include "Engine/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Unit quaternion of the rotation whose matrix has columns right, up, forward (orthonormal).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    // For a rotation matrix the trace equals 4w² - 1, so a positive trace means |w| is above 0.5
    // and s = 4w is a sound divisor. Otherwise the largest diagonal element picks the largest of
    // x, y and z, which keeps s at about 2 or more. A half turn about y has trace -1 and m11 = 1,
    // so s = 4 and q = (0, 1, 0, 0).
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its argument, so -90 stays -90 and needs the added 360 to become 270.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-9 wraps to just below 360 in double, then rounds to
    // 360.0f; this returns 0 to keep the upper bound exclusive.
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // eulerAngles takes the matrix of exactly this product apart, so the order here and the
    // formulas there must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float mag = axis.magnitude();
    // Written as a negated comparison so that a NaN length also yields the identity.
    if (!(mag > 0.0f)) return identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by mag here normalises the axis in the same step: 90 degrees about (0, 2, 0) gives
    // y = 0.7071 / 2 * 2 = 0.7071.
    const Vector3 n = axis * (std::sin(half) / mag);
    return {n.x, n.y, n.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f.sqrMagnitude() == 0.0f) return identity();
    const Vector3 r = Vector3::Normalize(Vector3::Cross(upwards, f));
    if (r.sqrMagnitude() == 0.0f) {
        // Up is parallel to forward (or zero): any roll will do, take the shortest turn from +z.
        return FromToRotation(Vector3::forward(), f);
    }
    // r and f are perpendicular unit vectors, so their cross product is already a unit up axis; it
    // replaces upwards, which need not be perpendicular to f.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 f = Vector3::Normalize(fromDirection);
    const Vector3 t = Vector3::Normalize(toDirection);
    if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(f, t);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: turn half way round any axis perpendicular to f.
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        // The first cross product vanishes when f lies along x, and up is then certain to be
        // perpendicular enough. AngleAxis accepts the axis at any length.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(f, t);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), in the ratio of sine to
    // cosine of the half angle, so normalising suffices. From +x to +y this is (0, 0, 1, 1), or 90
    // degrees about z. Near opposite directions all four parts approach 0, hence the branch above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    const float n = Dot(rotation, rotation);
    if (!(n > 0.0f)) return identity();
    // Dividing by the squared norm also inverts non-unit input: (0, 0, 0, 2) gives w = 2 / 4 =
    // 0.5, and the product of both is the identity.
    return {-rotation.x / n, -rotation.y / n, -rotation.z / n, rotation.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    if (!(mag > Mathf::Epsilon)) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap keeps
    // rounding from pushing acos out of its domain.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees report exactly 0, which RotateTowards tests before
    // dividing by the angle.
    return d > 1.0f - kEqualDotEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but picks the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights, because s would approach 0; this also keeps
    // a d rounded above 1 away from acos. For d = 0.7071 and t = 0.5 both weights are 0.3827 /
    // 0.7071 = 0.5412.
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin(wa * theta) / s;
        wb = std::sin(wb * theta) / s;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // A 90 degree gap with a delta of 30 gives t = 1/3, and a delta of -30 gives t = -1/3, which
    // is why the unclamped version is called.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz, taken from the unit quaternion in double precision.
    const Quaternion q = Normalize(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double sinX = 2.0 * (qw * qx - qy * qz); // -R12
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    // Rounding can push sinX slightly past 1, where asin would return NaN. The result lies in
    // [-90, 90], so other angles come back in an equivalent form: Euler(120, 0, 0) reads as (60,
    // 180, 180).
    const double ex = std::asin(std::clamp(sinX, -1.0, 1.0)) * kRad2Deg;
    double ey, ez;
    if (std::fabs(sinX) >= 0.9999995) {
        // Looking (nearly) straight up or down: roll and yaw share one axis, put it all in yaw.
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz)) * kRad2Deg;
        ez = 0.0;
    } else {
        // Both atan2 arguments carry the common factor cos(x), which cancels while it is positive
        // but vanishes at the poles handled above.
        ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy)) * kRad2Deg;
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz)) * kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

} // namespace engine
