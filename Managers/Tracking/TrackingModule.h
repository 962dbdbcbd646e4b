#pragma once
#include <functional>
#include <string>

#include "Managers/Framework/GDPRPrivacyModule.h"
#include "Managers/Framework/ManagerModule.h"

namespace Torvask {

/// An install-attribution back end.
class TrackingModule : public ManagerModule, public GDPRPrivacyModule {
public:
    /// Called with the attribution network's name, on the SDK's thread, when the install is attributed.
    using ConversionCallback = std::function<void(const std::string&)>;

    /// Hands the module the callback it reports conversions through (kept for the run).
    virtual void SetOnConversion(ConversionCallback onConversion) = 0;
};

} // namespace Torvask
