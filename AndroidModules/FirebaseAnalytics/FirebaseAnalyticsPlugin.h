#pragma once
#include <string>
#include <vector>

#include "Managers/Analytics/AnalyticsParameter.h"

namespace Torvask {

/// The platform side of the analytics module. Calls arrive from several threads.
class FirebaseAnalyticsPlugin {
public:
    virtual ~FirebaseAnalyticsPlugin() = default;
    /// An event with an empty parameter bundle.
    virtual void LogEvent(const std::string& name) = 0;
    /// An event with `parameters` in order (a later parameter of one name wins).
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// Sets the user property `name`.
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    /// Sets the user id.
    virtual void SetUserId(const std::string& userId) = 0;
    /// The user property "install_source".
    virtual void SetInstallSource(const std::string& installSource) = 0;
    /// Fetches the analytics instance. Game thread, before any other call.
    virtual void OnInitialize() = 0;
    /// Switches collection on (consent) or off.
    virtual void SetPrivacyStatus(bool status) = 0;
};

} // namespace Torvask
