/*
 * Lets C++ handlers stand in for the methods of a Java interface. Handlers are stored by method
 * name, javaObject gives the Java side an object bound to this proxy, and Invoke looks up the
 * handler for a call. Register handlers before handing the object to Java, because Invoke reads
 * the table without a lock.
 */
#include "Engine/Android/JavaProxy.h"

#include <fmt/format.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaHost.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"

namespace engine::android {

const JavaValue& JavaArgs::at(std::size_t index) const {
    if (index >= _values.size())
        throw IndexOutOfRangeException(fmt::format("The Java call passed {} arguments; argument {} was read.",
                                                   _values.size(), index));
    return _values[index];
}

JavaProxy::JavaProxy(std::string interfaceName) : _interfaceName(std::move(interfaceName)) {}

JavaProxy::~JavaProxy() = default;

// The name alone is the key, so overloads share one handler and a later On or OnVoid for the same
// name replaces it.
void JavaProxy::On(const std::string& method, Handler handler) { _handlers[method] = std::move(handler); }

void JavaProxy::OnVoid(const std::string& method, std::function<void(const JavaArgs&)> handler) {
    _handlers[method] = [handler = std::move(handler)](const JavaArgs& args) {
        handler(args);
        return JavaValue{};
    };
}

JavaValue JavaProxy::Invoke(const std::string& method, const std::vector<JavaValue>& args) noexcept {
    try {
        auto found = _handlers.find(method);
        if (found == _handlers.end()) {
            Debug::LogWarning(fmt::format("Proxy of {} has no method '{}'; the call is ignored.", _interfaceName, method));
            return {};
        }
        return found->second(JavaArgs(args));
    } catch (const std::exception& e) {
        // Formatting or logging can throw too, and an exception leaving this noexcept method would
        // end the process.
        try {
            Debug::LogError(fmt::format("Exception in {}.{}: {}", _interfaceName, method, e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            Debug::LogError(fmt::format("Unknown exception in {}.{}", _interfaceName, method));
        } catch (...) {
        }
    }
    return {};
}

JavaObject JavaProxy::javaObject() {
    std::lock_guard lock(_objectMutex);
    // The weak reference does not keep the Java object alive: it is reused while someone holds it
    // and made anew afterwards. The lock keeps two threads from making one each.
    if (auto existing = _object.lock()) return JavaObject(existing);
    ObjectRef made = AndroidBridge::Host()->NewProxy(shared_from_this());
    _object = made;
    return JavaObject(made);
}

} // namespace engine::android
