#pragma once
#include "Managers/Tracking/TrackingModule.h"

namespace Torvask {

/// The inert attribution back end: every operation does nothing and no conversion ever arrives.
class DummyTrackingModule : public TrackingModule {
public:
    void SetOnConversion(ConversionCallback) override {}
    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
    /// Does nothing (no conversion to report).
    void OnConversion() {}
};

} // namespace Torvask
