#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Android/JavaException.h"
#include "Engine/Android/JavaValue.h"

namespace engine::android {

class JavaObject;
class JavaProxy;

namespace detail {
template <class T>
struct IsOptionalString : std::false_type {};
template <>
struct IsOptionalString<std::optional<std::string>> : std::true_type {};

/// Turns a C++ argument into a Java value: bool, 32-bit int, 64-bit long, float, double, text,
/// std::optional<std::string> (nullopt: null), nullptr, JavaObject, a proxy (its Java object),
/// std::vector<std::int64_t> (long[]), std::vector<std::string> (String[]).
JavaValue ToJava(const JavaObject& object);
JavaValue ToJava(const std::shared_ptr<JavaProxy>& proxy);
inline JavaValue ToJava(const JavaValue& value) { return value; }
inline JavaValue ToJava(std::nullptr_t) { return std::monostate{}; }
inline JavaValue ToJava(const char* text) { return text ? JavaValue(std::string(text)) : JavaValue(); }
inline JavaValue ToJava(std::string_view text) { return std::string(text); }
inline JavaValue ToJava(const std::string& text) { return text; }
inline JavaValue ToJava(const std::optional<std::string>& text) { return text ? JavaValue(*text) : JavaValue(); }
inline JavaValue ToJava(const std::vector<std::int64_t>& values) { return MakeLongArray(values); }
inline JavaValue ToJava(const std::vector<std::string>& values) { return MakeStringArray(values); }
inline JavaValue ToJava(const ObjectRef& object) { return object; }
inline JavaValue ToJava(const ArrayRef& array) { return array; }
template <class T>
    requires std::is_arithmetic_v<T>
JavaValue ToJava(T value) {
    if constexpr (std::is_same_v<T, bool>) return value;
    else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (sizeof(T) == sizeof(float)) return static_cast<float>(value);
        else return static_cast<double>(value);
    } else if constexpr (sizeof(T) <= sizeof(std::int32_t)) return static_cast<std::int32_t>(value);
    else return static_cast<std::int64_t>(value);
}
template <class P>
    requires std::is_base_of_v<JavaProxy, P> && (!std::is_same_v<P, JavaProxy>)
JavaValue ToJava(const std::shared_ptr<P>& proxy) {
    return ToJava(std::static_pointer_cast<JavaProxy>(proxy));
}

template <class... A>
std::vector<JavaValue> ToJavaArgs(const A&... args) {
    return std::vector<JavaValue>{ToJava(args)...};
}

[[noreturn]] void ThrowCast(const JavaValue& value, const char* wanted);
JavaObject WrapObject(const JavaValue& value);
// FromJava's object branch; defined below JavaObject so that every compiler sees a complete type.
template <class R>
R WrapObjectAs(const JavaValue& value);
std::vector<std::string> ToStringVector(const JavaValue& value);

/// Reads a Java result as R: void, JavaValue, bool, int32, int64, float, double, std::string
/// (a null string reads as ""), std::optional<std::string> (null: nullopt), JavaObject,
/// std::vector<std::string> (an array of strings). Another type is a ClassCastException.
template <class R>
R FromJava(const JavaValue& value) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        return WrapObjectAs<R>(value);
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (IsNull(value)) return std::string();
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        ThrowCast(value, "java.lang.String");
    } else if constexpr (IsOptionalString<R>::value) {
        if (IsNull(value)) return std::nullopt;
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        ThrowCast(value, "java.lang.String");
    } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
        return ToStringVector(value);
    } else if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, float> || std::is_same_v<R, double> ||
                         std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::int64_t>) {
        if (auto* v = std::get_if<R>(&value)) return *v;
        ThrowCast(value, std::is_same_v<R, bool> ? "boolean" : std::is_same_v<R, float> ? "float"
                         : std::is_same_v<R, double> ? "double" : std::is_same_v<R, std::int32_t> ? "int" : "long");
    } else {
        static_assert(sizeof(R) == 0, "No Java conversion for this result type");
    }
}

JavaValue CallOn(const ObjectRef& target, const std::string& method, const std::string& signature,
                 const std::vector<JavaValue>& args);
JavaValue FieldOf(const ObjectRef& target, const std::string& field);
} // namespace detail

/// A handle to a Java object (or the null reference). Copies share the object. Every call goes to
/// the bridge's current host on the calling thread; Java errors arrive as JavaException.
class JavaObject {
public:
    /// The null reference.
    JavaObject() = default;
    /// A handle to `ref` (null gives the null reference).
    explicit JavaObject(ObjectRef ref) : _ref(std::move(ref)) {}

    /// `new className(args...)`, the constructor picked by the argument types.
    template <class... A>
    static JavaObject New(const std::string& className, const A&... args) {
        return NewWithSignature(className, "", detail::ToJavaArgs(args...));
    }
    /// `new className(args...)` through the constructor of the JNI descriptor `signature` ("" picks by arguments).
    static JavaObject NewWithSignature(const std::string& className, const std::string& signature,
                                       const std::vector<JavaValue>& args);

    /// Calls the instance method `method`, picked by name and argument types, and reads its result as R.
    /// Throws InvalidOperationException on the null reference.
    template <class R = void, class... A>
    R Call(const std::string& method, const A&... args) const {
        return detail::FromJava<R>(detail::CallOn(_ref, method, "", detail::ToJavaArgs(args...)));
    }
    /// Calls the instance method `method` with the JNI descriptor `signature` ("(Landroid/os/VibrationEffect;)V").
    template <class R = void, class... A>
    R CallWithSignature(const std::string& method, const std::string& signature, const A&... args) const {
        return detail::FromJava<R>(detail::CallOn(_ref, method, signature, detail::ToJavaArgs(args...)));
    }
    /// Reads the public instance field `field` as R.
    template <class R>
    R Get(const std::string& field) const {
        return detail::FromJava<R>(detail::FieldOf(_ref, field));
    }

    /// Whether this is the null reference.
    bool IsNull() const noexcept { return !_ref; }
    explicit operator bool() const noexcept { return static_cast<bool>(_ref); }
    /// The object's class name, "" for null.
    std::string className() const { return _ref ? _ref->className() : std::string(); }
    /// The host's object.
    const ObjectRef& ref() const noexcept { return _ref; }
    /// Whether both handles name the same Java object.
    bool operator==(const JavaObject& other) const noexcept { return _ref == other._ref; }

private:
    ObjectRef _ref;
};

template <class R>
R detail::WrapObjectAs(const JavaValue& value) {
    return WrapObject(value);
}

} // namespace engine::android
