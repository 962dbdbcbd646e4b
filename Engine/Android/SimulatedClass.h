#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Android/JavaValue.h"

namespace engine::android {

class JavaProxy;
class SimulatedAndroidRuntime;
class SimulatedObject;

/// One call that reached a simulated method: the runtime, the object (null for static methods;
/// the new object for constructors) and the arguments, with typed reads.
struct SimulatedCall {
    SimulatedAndroidRuntime& host;
    std::shared_ptr<SimulatedObject> self;
    const std::vector<JavaValue>& args;

    /// Typed reads of argument `i` (the method's descriptor guarantees the type).
    bool Bool(std::size_t i) const { return std::get<bool>(args.at(i)); }
    std::int32_t Int(std::size_t i) const { return std::get<std::int32_t>(args.at(i)); }
    std::int64_t Long(std::size_t i) const { return std::get<std::int64_t>(args.at(i)); }
    float Float(std::size_t i) const { return std::get<float>(args.at(i)); }
    double Double(std::size_t i) const { return std::get<double>(args.at(i)); }
    /// A string argument (nullopt for null).
    std::optional<std::string> String(std::size_t i) const;
    /// An object argument (null for null).
    ObjectRef Object(std::size_t i) const;
    /// An object argument that is a simulated object (null for null or a proxy).
    std::shared_ptr<SimulatedObject> Sim(std::size_t i) const;
};

/// A simulated method: name, JNI descriptor, static or not, and what it does.
struct SimulatedMethod {
    std::string name;
    std::string signature;
    bool isStatic = false;
    std::function<JavaValue(SimulatedCall&)> body;
};

/// A simulated Java class or interface, written from what the game expects of it.
class SimulatedClass {
public:
    /// A class `name` extending `superName` ("" only for java.lang.Object).
    SimulatedClass(std::string name, std::string superName = "java.lang.Object");
    /// A new class `name` extending `superName`, ready for AddClass.
    static std::unique_ptr<SimulatedClass> New(std::string name, std::string superName = "java.lang.Object");
    /// An interface `name` extending `superInterfaces`.
    static std::unique_ptr<SimulatedClass> Interface(std::string name, std::vector<std::string> superInterfaces = {});

    using Body = std::function<JavaValue(SimulatedCall&)>;
    /// Adds an instance method.
    SimulatedClass& Method(std::string name, std::string signature, Body body = {});
    /// Adds a static method.
    SimulatedClass& Static(std::string name, std::string signature, Body body);
    /// Adds a constructor ("<init>"); `body` fills the new object (call.self).
    SimulatedClass& Constructor(std::string signature, Body body = {});
    /// Adds a public static field with a fixed value.
    SimulatedClass& StaticField(std::string name, JavaValue value);
    /// Adds a public static field read from the runtime at each read.
    SimulatedClass& StaticFieldFrom(std::string name, std::function<JavaValue(SimulatedAndroidRuntime&)> getter);
    /// Adds a public instance field with its initial value (kept in the object's state).
    SimulatedClass& Field(std::string name, JavaValue initial);
    /// Sets the simulated (not public) state `name` of every new object of the class.
    SimulatedClass& InitialState(std::string name, JavaValue value);
    /// Declares that the class implements `interfaceName`.
    SimulatedClass& Implements(std::string interfaceName);
    /// The class exists from this API level on (older devices: NoClassDefFoundError).
    SimulatedClass& Since(int apiLevel);

    /// Full name, super class ("" for none), implemented or extended interfaces.
    std::string name;
    std::string superName;
    std::vector<std::string> interfaces;
    bool isInterface = false;
    /// The first API level that has the class.
    int minApi = 0;
    /// Methods and constructors in declaration order (the first match wins).
    std::vector<SimulatedMethod> methods;
    std::map<std::string, std::function<JavaValue(SimulatedAndroidRuntime&)>> staticFields;
    std::vector<std::pair<std::string, JavaValue>> fields;
    std::vector<std::pair<std::string, JavaValue>> initialState;
};

/// An object of a simulated class. Its state and entries are guarded by the runtime's lock.
class SimulatedObject final : public HostObject {
public:
    SimulatedObject(const SimulatedClass& cls, int id) : _class(cls), _id(id) {}
    const std::string& className() const override { return _class.name; }
    int objectId() const override { return _id; }
    /// The object's class.
    const SimulatedClass& simulatedClass() const noexcept { return _class; }

    /// Public fields and simulated state by name.
    std::map<std::string, JavaValue> state;
    /// Ordered key-value entries (bundles, JSON objects).
    std::vector<std::pair<std::string, JavaValue>> entries;

private:
    const SimulatedClass& _class;
    int _id;
};

/// The Java object of a C++ proxy: it implements the proxy's interface and routes calls to it.
class ProxyObject final : public HostObject {
public:
    ProxyObject(std::shared_ptr<JavaProxy> proxy, std::string interfaceName, int id)
        : _proxy(std::move(proxy)), _interface(std::move(interfaceName)), _id(id) {}
    /// The implemented interface's name.
    const std::string& className() const override { return _interface; }
    int objectId() const override { return _id; }
    /// The C++ side.
    const std::shared_ptr<JavaProxy>& proxy() const noexcept { return _proxy; }

private:
    std::shared_ptr<JavaProxy> _proxy;
    std::string _interface;
    int _id;
};

/// The result of a simulated void method.
inline const JavaValue kVoid{};

/// Whether `value` is the boolean true (false for false, null and any other type).
inline bool IsTrue(const JavaValue& value) noexcept {
    auto* b = std::get_if<bool>(&value);
    return b && *b;
}

/// A method body that keeps its first argument as the state `name` of the called object and
/// returns void (setters: "setListener", "setUserId"...).
SimulatedClass::Body StoreArgument(std::string name);

/// The parameter descriptors of a JNI method descriptor: "(Ljava/lang/String;I)V" gives
/// {"Ljava/lang/String;", "I"}.
std::vector<std::string> ParameterTypes(const std::string& signature);

/// Registers the interface `name` with its methods ({name, descriptor}) and super-interfaces.
void AddInterface(SimulatedAndroidRuntime& host, std::string name,
                  std::vector<std::pair<std::string, std::string>> methods, std::vector<std::string> superInterfaces = {});

/// Registers the Android framework classes (SimulatedFrameworkClasses.cpp). Called by the runtime's constructor.
void AddFrameworkClasses(SimulatedAndroidRuntime& host);

} // namespace engine::android
