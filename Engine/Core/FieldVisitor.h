#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector4.h"

namespace engine {

class Object;

/// Walks a component's authored fields; one visitor serves JSON loading, cloning and dumps.
/// A component lists each field once in VisitFields: `Field(v, "name", _field)`.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, double& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, Vector2& value) = 0;
    virtual void Visit(const char* name, Vector3& value) = 0;
    virtual void Visit(const char* name, Vector4& value) = 0;
    virtual void Visit(const char* name, Quaternion& value) = 0;
    virtual void Visit(const char* name, Color& value) = 0;
    /// A reference to an object or component: `get` reads the current target, `set` stores a
    /// resolved one (or null) and answers false when the target has the wrong type.
    virtual void VisitReference(const char* name, const std::function<Object*()>& get,
                                const std::function<bool(Object*)>& set) = 0;
    /// A list: `count` is read (saving) or written (loading, after which the list is resized)
    /// and `element(i, visitor)` visits element i as a nested field named "".
    virtual void VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                           const std::function<void(std::size_t, FieldVisitor&)>& element) = 0;
    /// A shared asset: cloning shares it, JSON names it by asset path; `load` resolves a path to an
    /// asset of the field's type (null when it cannot).
    virtual void VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>& get,
                            const std::function<void(std::shared_ptr<Asset>)>& set,
                            const std::function<std::shared_ptr<Asset>(const std::string&)>& load) = 0;
    /// A nested record with fields of its own.
    virtual void VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) = 0;
};

template <class T>
void Field(FieldVisitor& visitor, const char* name, T& value);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
    requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
    using Type = T;
};
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };
} // namespace detail

/// Visits `value` under `name`: scalars, strings, math values, enums (as int), handles,
/// vectors of any of these, and records with a VisitFields(FieldVisitor&) member.
template <class T>
void Field(FieldVisitor& visitor, const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        visitor.Visit(name, raw);
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        visitor.VisitReference(
            name, [&value]() -> Object* { return dynamic_cast<Object*>(value.get()); },
            [&value](Object* target) {
                if (!target) {
                    value.Reset();
                    return true;
                }
                auto* cast = dynamic_cast<Target*>(target);
                if (!cast) return false;
                if constexpr (std::is_base_of_v<Object, Target>) value = T(cast);
                else value = T(cast, target);
                return true;
            });
    } else if constexpr (detail::IsAssetPtr<T>::value) {
        using A = typename detail::IsAssetPtr<T>::Type;
        visitor.VisitAsset(
            name, [&value]() -> std::shared_ptr<Asset> { return value; },
            [&value](std::shared_ptr<Asset> asset) { value = std::dynamic_pointer_cast<A>(asset); },
            [](const std::string& path) -> std::shared_ptr<Asset> { return AssetDatabase::Load<A>(path); });
    } else if constexpr (detail::IsVector<T>::value) {
        std::size_t count = value.size();
        visitor.VisitList(
            name, count, [&value](std::size_t n) { value.resize(n); },
            [&value](std::size_t i, FieldVisitor& v) { Field(v, "", value[i]); });
    } else if constexpr (detail::HasVisitFields<T>) {
        visitor.VisitRecord(name, [&value](FieldVisitor& v) { value.VisitFields(v); });
    } else {
        visitor.Visit(name, value);
    }
}

} // namespace engine
