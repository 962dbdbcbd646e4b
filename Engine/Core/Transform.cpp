/*
 * Computes world poses on demand by walking up the parent chain; only the local position, rotation
 * and scale are stored, so moving a parent moves its descendants without any update. World setters
 * convert the value into the parent's space and store the local result. The hierarchy itself lives
 * in SceneObject: parents, children and scene roots are read from there, and SetParent moves the
 * owning pointer between those lists.
 */
#include "Engine/Core/Transform.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"

namespace engine {

void Transform::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "position", _localPosition);
    Field(visitor, "rotation", _localRotation);
    Field(visitor, "scale", _localScale);
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* p = parent();
    // The parent's matrix goes on the left because points are column vectors: the local transform
    // applies first, then each ancestor's up to the root.
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& value) {
    Transform* p = parent();
    // Uses the parent's matrix, not this object's own, since the local position is measured in the
    // parent's space. Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as
    // 2.
    _localPosition = p ? p->worldToLocalMatrix().MultiplyPoint3x4(value) : value;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    Transform* p = parent();
    // Solves world = parent * local for local, hence the inverse on the left; quaternion products
    // do not commute.
    _localRotation = p ? Quaternion::Inverse(p->rotation()) * value : value;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    // The diagonal of (world rotation)^-1 x (world rotation-scale): exact without skew.
    Matrix4x4 rs = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
    return Vector3(rs(0, 0), rs(1, 1), rs(2, 2));
}

void Transform::SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward, Vector3::up())); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, which lets SetParent refuse an object as its own parent
    // too.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

std::size_t Transform::childCount() const { return sceneObject().children().size(); }

Transform& Transform::GetChild(std::size_t index) const {
    auto& children = sceneObject().children();
    if (index >= children.size()) throw IndexOutOfRangeException("Transform child index out of bounds.");
    return children[index]->transform();
}

std::size_t Transform::GetSiblingIndex() const {
    SceneObject& self = sceneObject();
    auto& siblings = self.parent() ? self.parent()->_children : self.scene()._roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &self) return i;
    return 0;
}

Transform* Transform::Find(const std::string& path) const {
    SceneObject* found = sceneObject().Find(path);
    return found ? &found->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this))
        throw InvalidOperationException("SetParent: '" + self.name() + "' cannot become a child of its own descendant.");

    // Read before relinking: these getters walk the parent chain and would give values under the
    // new parent afterwards.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    auto& oldSiblings = self._parent ? self._parent->_children : self._scene->_roots;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(), [&](auto& p) { return p.get() == &self; });
    // Ownership is taken out before the erase, which would otherwise destroy this object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    oldSiblings.erase(it);

    if (newParent) {
        SceneObject& parentObject = newParent->sceneObject();
        self._parent = &parentObject;
        if (self._scene != parentObject._scene) self.SetSceneRecursive(*parentObject._scene);
        parentObject._children.push_back(std::move(owned));
    } else {
        self._parent = nullptr;
        Scene& scene = *self._scene;
        scene._roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 is stored as 3; a parent axis near zero keeps 6
        // instead of dividing by zero.
        auto divide = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        _localScale = Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z));
    }
    // A root counts as having an active parent. Done last, once links and pose are final.
    self.UpdateActiveInHierarchy(self._parent ? self._parent->activeInHierarchy() : true);
}

} // namespace engine
