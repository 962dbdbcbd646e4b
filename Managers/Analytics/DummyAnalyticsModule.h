/*
 * Lets code written against the analytics interface run with no service behind it. It keeps no
 * state, so calls may come in any order and from several threads. AnalyticsManager counts a call
 * that returns from here as delivered, the install properties included.
 */
#pragma once
#include "Managers/Analytics/AnalyticsModule.h"

namespace Torvask {

/// The inert analytics back end: every operation does nothing.
class DummyAnalyticsModule : public AnalyticsModule {
public:
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void LogStartLevel(const std::string&) override {}
    void LogAchieveLevel(const std::string&, double) override {}
    void LogAdImpression(AdType) override {}
    void LogAdClick(AdType) override {}
    void LogPurchase(const IAPMetadata&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetInstallSource(const std::string&) override {}
    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
};

} // namespace Torvask
