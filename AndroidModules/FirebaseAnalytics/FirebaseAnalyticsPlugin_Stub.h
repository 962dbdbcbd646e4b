/*
 * Implements the plugin interface with empty bodies, so a module built over it drops events, user
 * properties and the consent switch without touching Java. Its calls need no order, and
 * OnInitialize may be left out.
 */
#pragma once
#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin.h"

namespace Torvask {

/// The inert analytics plugin: every call does nothing.
class FirebaseAnalyticsPlugin_Stub final : public FirebaseAnalyticsPlugin {
public:
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetInstallSource(const std::string&) override {}
    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
};

} // namespace Torvask
