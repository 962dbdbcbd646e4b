#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Torvask {

/// One analytics event parameter: a name and a value of one of four types. `Type` always tells
/// which alternative `Value` holds. Immutable.
class AnalyticsParameter {
public:
    /// Which of the four types the value is.
    enum class ValueType : std::int32_t { Int = 0, Long = 1, Double = 2, String = 3 };
    /// The value: a 32-bit or 64-bit integer, a double, or a text that may be absent.
    using ValueVariant = std::variant<std::int32_t, std::int64_t, double, std::optional<std::string>>;

    /// An Int parameter.
    AnalyticsParameter(std::string name, std::int32_t value) : Name(std::move(name)), Value(value), Type(ValueType::Int) {}
    /// A Long parameter.
    AnalyticsParameter(std::string name, std::int64_t value) : Name(std::move(name)), Value(value), Type(ValueType::Long) {}
    /// A Double parameter.
    AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value), Type(ValueType::Double) {}
    /// A String parameter.
    AnalyticsParameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::optional<std::string>(std::move(value))), Type(ValueType::String) {}
    /// A text parameter; a null `value` is an absent text.
    AnalyticsParameter(std::string name, const char* value)
        : Name(std::move(name)), Value(value ? std::optional<std::string>(value) : std::nullopt), Type(ValueType::String) {}

    /// The parameter name.
    const std::string Name;
    /// The value, of the alternative `Type` names.
    const ValueVariant Value;
    /// Which alternative `Value` holds.
    const ValueType Type;
};

} // namespace Torvask
