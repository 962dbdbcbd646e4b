#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Matrix4x4.h"

namespace engine {

class Runtime;

/// A perspective view of the scene from its object's pose: +z of the object is the view
/// direction, +y up. Enabled cameras on active objects are listed in allCameras(). Game thread.
class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    Camera() = default;
    ~Camera() override;

    /// Vertical field of view in degrees (60 by default), expected in (0, 180).
    float fieldOfView() const noexcept { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Distance of the near clipping plane in world units (0.3 by default), expected > 0.
    float nearClipPlane() const noexcept { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    /// Distance of the far clipping plane in world units (1000 by default), beyond the near plane.
    float farClipPlane() const noexcept { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    /// Colour the view is cleared to before the scene is drawn (a dark blue-grey by default).
    const Color& backgroundColor() const noexcept { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Width over height of the view: the screen's unless set with SetAspect.
    float aspect() const;
    /// Fixes the aspect to `ratio` (> 0) instead of following the screen.
    void SetAspect(float ratio);

    /// OpenGL projection of camera space to clip space from the four values above.
    Matrix4x4 projectionMatrix() const;
    /// World space to camera space: the inverse of the object's world position and rotation
    /// (scale ignored) with z flipped, so the camera looks down -z of camera space.
    Matrix4x4 worldToCameraMatrix() const;
    /// Whether the world-space box `worldBounds` meets this camera's view frustum (conservative:
    /// a box near a frustum corner may count as seen).
    bool SeesBounds(const Bounds& worldBounds) const;

    /// The enabled cameras on active objects of the current runtime, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    /// The first of allCameras() tagged "MainCamera", or null.
    static Camera* main();

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _aspect = 0.0f;
    Color _backgroundColor{0.19f, 0.23f, 0.31f, 1.0f};
    bool _aspectSet = false;
    Runtime* _runtime = nullptr; // the runtime this camera is listed under, null when not listed
};

} // namespace engine
