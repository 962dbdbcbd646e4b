/*
 * Carries the bridge's calls, field reads and conversions that need the full host or proxy types,
 * so the templates in the headers can stay free of them. Arguments are already Java values when
 * they arrive here, and each call asks AndroidBridge for the host afresh, so a replaced host takes
 * effect on the next call.
 */
#include "Engine/Android/JavaObject.h"

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaClass.h"
#include "Engine/Android/JavaHost.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Errors/Exceptions.h"

namespace engine::android {

namespace detail {

JavaValue ToJava(const JavaObject& object) { return object.ref(); }

JavaValue ToJava(const std::shared_ptr<JavaProxy>& proxy) {
    if (!proxy) return std::monostate{};
    // Passing a proxy as an argument may create its Java object at this point, through the current
    // host.
    return proxy->javaObject().ref();
}

void ThrowCast(const JavaValue& value, const char* wanted) {
    std::string has = IsNull(value) ? "null" : DescriptorOf(value);
    throw JavaException("java.lang.ClassCastException", "A Java value of type " + has + " cannot be read as " + wanted);
}

// Null becomes the null handle, while a string or an array is a ClassCastException, since only an
// ObjectRef can be wrapped.
JavaObject WrapObject(const JavaValue& value) {
    if (IsNull(value)) return {};
    if (auto* o = std::get_if<ObjectRef>(&value)) return JavaObject(*o);
    ThrowCast(value, "an object");
}

// A null array reads as an empty vector, but a null element throws: the array {"a", null} fails at
// its second element. This differs from reading a single null string, which gives "".
std::vector<std::string> ToStringVector(const JavaValue& value) {
    std::vector<std::string> result;
    if (IsNull(value)) return result;
    auto* array = std::get_if<ArrayRef>(&value);
    if (!array) ThrowCast(value, "an array of strings");
    for (const auto& element : (*array)->elements) {
        auto* text = std::get_if<std::string>(&element);
        if (!text) ThrowCast(element, "java.lang.String");
        result.push_back(*text);
    }
    return result;
}

JavaValue CallOn(const ObjectRef& target, const std::string& method, const std::string& signature,
                 const std::vector<JavaValue>& args) {
    // Checked before the host is fetched, so a call on null never creates the default host and
    // fails the same way whichever host is installed.
    if (!target) throw InvalidOperationException("Call of '" + method + "' on a null Java object.");
    return AndroidBridge::Host()->CallMethod(target, method, signature, args);
}

JavaValue FieldOf(const ObjectRef& target, const std::string& field) {
    if (!target) throw InvalidOperationException("Read of field '" + field + "' on a null Java object.");
    return AndroidBridge::Host()->GetField(target, field);
}

JavaValue CallStaticOn(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<JavaValue>& args) {
    return AndroidBridge::Host()->CallStaticMethod(className, method, signature, args);
}

JavaValue StaticFieldOf(const std::string& className, const std::string& field) {
    return AndroidBridge::Host()->GetStaticField(className, field);
}

} // namespace detail

JavaObject JavaObject::NewWithSignature(const std::string& className, const std::string& signature,
                                        const std::vector<JavaValue>& args) {
    return JavaObject(AndroidBridge::Host()->NewObject(className, signature, args));
}

} // namespace engine::android
