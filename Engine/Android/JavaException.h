#pragma once
#include <stdexcept>
#include <string>

namespace engine::android {

/// A Java error thrown by a call across the bridge, turned into a C++ error: the Java class of
/// the throwable ("java.lang.NoSuchMethodError") and its message.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), _javaClass(std::move(javaClass)), _javaMessage(message) {}
    /// Full name of the Java throwable's class.
    const std::string& javaClass() const noexcept { return _javaClass; }
    /// The throwable's own message.
    const std::string& javaMessage() const noexcept { return _javaMessage; }

private:
    std::string _javaClass;
    std::string _javaMessage;
};

} // namespace engine::android
