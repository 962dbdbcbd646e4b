#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace Vortane {

/// Small operations on scene objects. Game thread.
struct SceneObjectExtensions {
    /// Destroys `self` (with its components and children) at the end of this frame.
    static void Destroy(engine::SceneObject& self) { engine::Object::Destroy(&self); }

    /// Sets the physics layer of `self` and of all its descendants, depth first in child order.
    static void SetLayerRecursively(engine::SceneObject& self, int layer) {
        self.SetLayer(layer);
        for (std::size_t i = 0; i < self.children().size(); ++i) SetLayerRecursively(*self.children()[i], layer);
    }

    /// The live component of type T on `self`, or a new one added to it.
    template <class T>
    static T& GetOrAddComponent(engine::SceneObject& self) {
        if (T* existing = self.GetComponent<T>()) return *existing;
        return *self.AddComponent<T>();
    }

    /// Stores the lookup of a T on `self` in `component`; true when it is a live component.
    template <class T>
    static bool TryGetComponent(engine::SceneObject& self, T*& component) {
        component = self.GetComponent<T>();
        return component != nullptr;
    }
};

/// Small operations on components, applied to the object they belong to. Game thread.
struct ComponentExtensions {
    /// Adds a new T to the object `self` belongs to.
    template <class T>
    static T& AddComponent(engine::Component& self) {
        return *self.sceneObject().AddComponent<T>();
    }
    /// SceneObjectExtensions::GetOrAddComponent on the object of `self`.
    template <class T>
    static T& GetOrAddComponent(engine::Component& self) {
        return SceneObjectExtensions::GetOrAddComponent<T>(self.sceneObject());
    }
    /// SceneObjectExtensions::TryGetComponent on the object of `self`.
    template <class T>
    static bool TryGetComponent(engine::Component& self, T*& component) {
        return SceneObjectExtensions::TryGetComponent<T>(self.sceneObject(), component);
    }
    /// Destroys the component `self` alone; its object and the object's other components stay.
    static void Destroy(engine::Component& self) { engine::Object::Destroy(&self); }
};

/// Small operations on transforms. Game thread.
struct TransformExtensions {
    /// Destroys the object of every direct child of `self` (each with its descendants); `self`'s
    /// own object stays.
    static void DestroyAllChildren(engine::Transform& self) {
        for (std::size_t i = 0; i < self.childCount(); ++i) engine::Object::Destroy(&self.GetChild(i).sceneObject());
    }
};

} // namespace Vortane
