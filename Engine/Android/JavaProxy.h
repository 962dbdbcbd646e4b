#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Android/JavaObject.h"
#include "Engine/Android/JavaValue.h"

namespace engine::android {

/// The arguments of one proxy method call as the Java side passed them, with typed reads.
/// A read of the wrong type throws JavaException (java.lang.ClassCastException).
class JavaArgs {
public:
    explicit JavaArgs(const std::vector<JavaValue>& values) : _values(values) {}
    /// Number of arguments.
    std::size_t size() const noexcept { return _values.size(); }
    /// Argument `index` as passed; throws IndexOutOfRangeException past the end.
    const JavaValue& at(std::size_t index) const;
    /// A boolean argument.
    bool Bool(std::size_t index) const { return detail::FromJava<bool>(at(index)); }
    /// An int argument.
    std::int32_t Int(std::size_t index) const { return detail::FromJava<std::int32_t>(at(index)); }
    /// A string argument; nullopt when Java passed null.
    std::optional<std::string> String(std::size_t index) const {
        return detail::FromJava<std::optional<std::string>>(at(index));
    }
    /// An object argument (the null reference when Java passed null).
    JavaObject Object(std::size_t index) const { return detail::FromJava<JavaObject>(at(index)); }

private:
    const std::vector<JavaValue>& _values;
};

/// Base of a C++ object that implements a Java interface: the host makes a Java object of the
/// interface whose methods arrive at Invoke, on whatever thread the Java side calls them.
/// Subclasses register one handler per method in their constructor. Always held by shared_ptr.
class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
public:
    /// A proxy of the Java interface `interfaceName` (full name, nested interfaces with '$').
    explicit JavaProxy(std::string interfaceName);
    virtual ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    /// The Java interface this proxy implements.
    const std::string& interfaceName() const noexcept { return _interfaceName; }

    /// The entry point from the Java side: runs the handler of `method` and returns its result.
    /// Never throws: an error inside a handler is logged and answered with null, and a method
    /// without a handler is logged as a warning and answered with null. Any thread.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) noexcept;

    /// The Java object standing for this proxy on the current host, made on first use and shared
    /// while anything on the Java side holds it. Any thread.
    JavaObject javaObject();

protected:
    using Handler = std::function<JavaValue(const JavaArgs&)>;
    /// Routes the Java method `method` to `handler` (constructor only).
    void On(const std::string& method, Handler handler);
    /// Routes a void Java method `method` to `handler` (constructor only).
    void OnVoid(const std::string& method, std::function<void(const JavaArgs&)> handler);

private:
    std::string _interfaceName;
    std::map<std::string, Handler> _handlers;
    std::mutex _objectMutex;
    std::weak_ptr<HostObject> _object;
};

} // namespace engine::android
