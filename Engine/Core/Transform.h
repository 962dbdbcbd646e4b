#pragma once
#include <cstddef>

#include "Engine/Core/Component.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// Position, rotation and scale of a scene object relative to its parent, and the hierarchy
/// (children are the scene object's children). World values are computed from the parent chain.
class Transform final : public Component {
public:
    Transform() = default;
    const char* TypeName() const override { return "Transform"; }
    std::unique_ptr<Component> CreateInstance() const override { return std::make_unique<Transform>(); }
    void VisitFields(FieldVisitor& visitor) override;

    /// Position relative to the parent (world units).
    const Vector3& localPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(const Vector3& value) { _localPosition = value; }
    /// Rotation relative to the parent.
    const Quaternion& localRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(const Quaternion& value) { _localRotation = value; }
    /// Scale relative to the parent.
    const Vector3& localScale() const noexcept { return _localScale; }
    void SetLocalScale(const Vector3& value) { _localScale = value; }
    /// Local rotation as Euler angles in degrees.
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = Quaternion::Euler(degrees); }

    /// World position.
    Vector3 position() const;
    /// Moves the object so that its world position is `value`.
    void SetPosition(const Vector3& value);
    /// World rotation.
    Quaternion rotation() const;
    /// Rotates the object so that its world rotation is `value`.
    void SetRotation(const Quaternion& value);
    /// World rotation as Euler angles in degrees.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// Sets world position and rotation together.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// Approximate world scale (the column lengths of the local-to-world matrix).
    Vector3 lossyScale() const;

    /// Matrix from this object's local space to world space (applied to column vectors).
    Matrix4x4 localToWorldMatrix() const;
    /// Matrix from world space to this object's local space.
    Matrix4x4 worldToLocalMatrix() const;
    /// World +z axis of the object.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    /// World +x axis of the object.
    Vector3 right() const { return rotation() * Vector3::right(); }
    /// World +y axis of the object.
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that +z points along `forward` (world), with `up` as the up hint.
    void SetForward(const Vector3& forward);

    /// Point from local to world space.
    Vector3 TransformPoint(const Vector3& point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    /// Point from world to local space.
    Vector3 InverseTransformPoint(const Vector3& point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }
    /// Direction from local to world space (rotation only).
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    /// Direction from world to local space (rotation only).
    Vector3 InverseTransformDirection(const Vector3& direction) const { return Quaternion::Inverse(rotation()) * direction; }
    /// Vector from local to world space (rotation and scale).
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    /// Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    /// Rotates by Euler angles `degrees` in local space.
    void Rotate(const Vector3& degrees) { _localRotation = _localRotation * Quaternion::Euler(degrees); }
    /// Turns +z toward the world point `target`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    /// The parent transform, or null for a root.
    Transform* parent() const;
    /// Re-parents (null: to the scene root); with `worldPositionStays` the world pose is kept,
    /// otherwise the local pose is. Throws InvalidOperationException for a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The root of this hierarchy.
    Transform& root();
    /// Number of children.
    std::size_t childCount() const;
    /// The child at `index`; throws IndexOutOfRangeException outside 0..childCount()-1.
    Transform& GetChild(std::size_t index) const;
    /// Position among the parent's children.
    std::size_t GetSiblingIndex() const;
    /// A descendant by slash-separated path of names, or null.
    Transform* Find(const std::string& path) const;
    /// Whether this transform is `ancestor` or lies under it.
    bool IsChildOf(const Transform& ancestor) const;

private:
    Vector3 _localPosition = Vector3::zero();
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();
};

} // namespace engine
