#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/Log.h"

namespace Vortane {

#if defined(VORTANE_RELEASE)
inline constexpr bool kDevelopmentLog = false;
#else
inline constexpr bool kDevelopmentLog = true;
#endif

/// Development-build logging over the engine log. With no arguments the message is written as it
/// stands (braces included); with arguments, {0}, {1}, ... are replaced by the arguments' text
/// forms ("{{" and "}}" give single braces). A release build (VORTANE_RELEASE) writes nothing.
struct Log {
    template <class... Args>
    static void Debug(std::string_view message, const Args&... args) {
        Write(engine::LogLevel::Info, message, args...);
    }
    template <class... Args>
    static void Warn(std::string_view message, const Args&... args) {
        Write(engine::LogLevel::Warning, message, args...);
    }
    template <class... Args>
    static void Error(std::string_view message, const Args&... args) {
        Write(engine::LogLevel::Error, message, args...);
    }

    /// Replaces the numbered placeholders of `format` with `args`; a placeholder without an
    /// argument stays as it is.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    /// The text form of a value as the log writes it (booleans as True/False).
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
        else if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
        else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

private:
    template <class... Args>
    static void Write(engine::LogLevel level, std::string_view message, const Args&... args) {
        if constexpr (!kDevelopmentLog) return;
        if constexpr (sizeof...(Args) == 0) engine::Debug::Write(level, message);
        else engine::Debug::Write(level, Format(message, {ToText(args)...}));
    }
};

} // namespace Vortane
