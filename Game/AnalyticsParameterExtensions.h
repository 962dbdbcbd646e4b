#pragma once
#include <string>
#include <vector>

#include "Managers/Analytics/AnalyticsParameter.h"

namespace Vortane {

/// Diagnostic text forms of analytics event parameters.
struct AnalyticsParameterExtensions {
    /// One line: "{" then each parameter as "Name: value" (the value's plain text form; an absent
    /// text gives nothing) joined by ", ", then "}". Not JSON: nothing is quoted.
    static std::string ToJson(const std::vector<Torvask::AnalyticsParameter>& parameters);
};

} // namespace Vortane
