/*
 * Turns a camera's pose and lens values into view and projection matrices, tests world boxes
 * against the resulting frustum, and keeps one list of enabled cameras shared by all runtimes.
 * OnEnable enters a camera together with the runtime current at that moment; OnDisable and
 * destruction take it out. allCameras() filters that list by the current runtime, and main()
 * searches the filtered result by tag.
 */
#include "Engine/Render/Camera.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"

namespace engine {
namespace {
// Game thread only, like every camera call.
std::vector<Camera*>& Listed() {
    // Holds plain pointers without owning them, so a camera must leave the list before its memory
    // goes.
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::~Camera() { Unlist(); }

float Camera::aspect() const {
    if (_aspectSet) return _aspect;
    // A screen without height gives a square aspect instead of a division by zero.
    const int height = Screen::height();
    return height > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(height) : 1.0f;
}

void Camera::SetAspect(float ratio) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(ratio > 0.0f)) throw ArgumentOutOfRangeException("ratio", "The aspect ratio must be positive.");
    _aspect = ratio;
    _aspectSet = true;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _nearClipPlane, _farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The flip comes after the inverse pose: for an unrotated camera at the origin, a point at (0,
    // 0, 5) ends up at (0, 0, -5), in front of an OpenGL camera.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
           Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

bool Camera::SeesBounds(const Bounds& worldBounds) const {
    const Matrix4x4 clip = projectionMatrix() * worldToCameraMatrix();
    const Vector4 r0 = clip.GetRow(0), r1 = clip.GetRow(1), r2 = clip.GetRow(2), r3 = clip.GetRow(3);
    // A point is inside when -w <= x, y, z <= w in clip space: six planes a.p + d >= 0.
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    const Vector3 c = worldBounds.center, e = worldBounds.extents;
    for (const Vector4& p : planes) {
        // The box corner furthest along the plane's normal decides.
        const Vector3 corner(c.x + (p.x >= 0 ? e.x : -e.x), c.y + (p.y >= 0 ? e.y : -e.y),
                             c.z + (p.z >= 0 ? e.z : -e.z));
        // If even this corner is outside, the whole box is. For the plane x + 1 >= 0, a box with
        // centre x -3 and extent 1 has its corner at -2, giving -1: not seen. Only the sign
        // counts, so the planes need no normalising.
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) return false;
    }
    return true;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> result;
    Runtime* current = Runtime::TryCurrent();
    if (!current) return result;
    for (Camera* camera : Listed())
        if (camera->_runtime == current) result.push_back(camera);
    return result;
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

void Camera::OnEnable() {
    // Enabling an already listed camera moves it to the end instead of listing it twice.
    Unlist();
    _runtime = Runtime::TryCurrent();
    Listed().push_back(this);
}

void Camera::OnDisable() { Unlist(); }

void Camera::Unlist() {
    if (!_runtime) return;
    auto& cameras = Listed();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    _runtime = nullptr;
}

void Camera::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "fieldOfView", _fieldOfView);
    Field(visitor, "nearClipPlane", _nearClipPlane);
    Field(visitor, "farClipPlane", _farClipPlane);
    Field(visitor, "backgroundColor", _backgroundColor);
}

} // namespace engine
