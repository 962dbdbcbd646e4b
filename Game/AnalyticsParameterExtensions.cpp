/*
 * Builds a one-line text of event parameters for the log: ToJson walks the list in order and
 * TextOf formats each value by the type its variant holds.
 */
#include "Game/AnalyticsParameterExtensions.h"

#include <charconv>
#include <type_traits>
#include <variant>

namespace Vortane {
namespace {
std::string TextOf(const Torvask::AnalyticsParameter::ValueVariant& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::optional<std::string>>) {
                return v.value_or("");
            } else if constexpr (std::is_same_v<V, double>) {
                // The shortest form of a double takes at most 24 characters, as in
                // -2.2250738585072014e-308, so 32 are enough. to_chars writes no terminator, hence
                // the end pointer.
                char buffer[32];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, v); // shortest round trip
                return std::string(buffer, result.ptr);
            } else {
                return std::to_string(v);
            }
        },
        value);
}
} // namespace

std::string AnalyticsParameterExtensions::ToJson(const std::vector<Torvask::AnalyticsParameter>& parameters) {
    std::string text = "{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Two parameters come out as {level: 3, time: 12.5}.
        if (i > 0) text += ", ";
        text += parameters[i].Name + ": " + TextOf(parameters[i].Value);
    }
    return text + "}";
}

} // namespace Vortane
