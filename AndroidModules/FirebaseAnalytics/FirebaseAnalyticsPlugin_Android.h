#pragma once
#include <mutex>

#include "AndroidModules/FirebaseAnalytics/FirebaseAnalyticsPlugin.h"
#include "Engine/Android/JavaObject.h"

namespace Torvask {

/// Sends events and user properties to the analytics SDK through the Android bridge, on the
/// calling thread. Nothing is caught: Java errors reach the caller.
class FirebaseAnalyticsPlugin_Android final : public FirebaseAnalyticsPlugin {
public:
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& userId) override;
    void SetInstallSource(const std::string& installSource) override;
    void OnInitialize() override;
    /// Switches collection on an instance fetched afresh.
    void SetPrivacyStatus(bool status) override;

private:
    engine::android::JavaObject analytics();
    std::mutex _lock;
    engine::android::JavaObject firebaseAnalytics;
};

} // namespace Torvask
