#pragma once
#include <string>

#include "Engine/Android/JavaObject.h"

namespace engine::android {

namespace detail {
JavaValue CallStaticOn(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<JavaValue>& args);
JavaValue StaticFieldOf(const std::string& className, const std::string& field);
} // namespace detail

/// A Java class by full name, for static calls and static field reads. Any thread.
class JavaClass {
public:
    /// The class `className` ("android.view.Gravity"; nested classes with '$'). Not checked until used.
    explicit JavaClass(std::string className) : _name(std::move(className)) {}

    /// The class's full name.
    const std::string& name() const noexcept { return _name; }

    /// Calls the static method `method`, picked by name and argument types.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) const {
        return detail::FromJava<R>(detail::CallStaticOn(_name, method, "", detail::ToJavaArgs(args...)));
    }
    /// Calls the static method `method` with the JNI descriptor `signature` ("([JI)Landroid/os/VibrationEffect;").
    template <class R = void, class... A>
    R CallStaticWithSignature(const std::string& method, const std::string& signature, const A&... args) const {
        return detail::FromJava<R>(detail::CallStaticOn(_name, method, signature, detail::ToJavaArgs(args...)));
    }
    /// Reads the public static field `field` as R.
    template <class R>
    R GetStatic(const std::string& field) const {
        return detail::FromJava<R>(detail::StaticFieldOf(_name, field));
    }

private:
    std::string _name;
};

} // namespace engine::android
