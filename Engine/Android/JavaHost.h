#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Android/JavaValue.h"

namespace engine::android {

class JavaProxy;

/// The Java side the bridge talks to: on a device the virtual machine, here a host runtime that
/// simulates the Android and vendor classes. Every operation may be called from any thread and
/// reports a Java error as JavaException. `signature` is a JNI method descriptor
/// ("(Ljava/lang/String;I)V"); an empty one lets the host pick the method by name and by the
/// types of the arguments.
class JavaHost {
public:
    virtual ~JavaHost() = default;

    /// A new object of the class `className` (full name, '.' between packages; nested classes with '$').
    virtual ObjectRef NewObject(const std::string& className, const std::string& signature,
                                const std::vector<JavaValue>& args) = 0;
    /// Calls the instance method `method` on `target` (not null) and returns its result (null for void).
    virtual JavaValue CallMethod(const ObjectRef& target, const std::string& method, const std::string& signature,
                                 const std::vector<JavaValue>& args) = 0;
    /// Calls the static method `method` of `className`.
    virtual JavaValue CallStaticMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<JavaValue>& args) = 0;
    /// Reads the public instance field `field` of `target` (not null).
    virtual JavaValue GetField(const ObjectRef& target, const std::string& field) = 0;
    /// Reads the public static field `field` of `className`.
    virtual JavaValue GetStaticField(const std::string& className, const std::string& field) = 0;
    /// A Java object that implements `proxy`'s interface and routes its methods to `proxy`.
    virtual ObjectRef NewProxy(std::shared_ptr<JavaProxy> proxy) = 0;
    /// The activity the game runs in.
    virtual ObjectRef CurrentActivity() = 0;
};

} // namespace engine::android
