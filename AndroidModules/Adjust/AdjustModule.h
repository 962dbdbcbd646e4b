#pragma once
#include <memory>

#include "AndroidModules/Adjust/AdjustPlugin.h"
#include "Managers/Tracking/TrackingModule.h"

namespace Torvask {

/// The attribution back end over the attribution SDK: follows the consent decision and reports the
/// attributed network's name through the conversion callback, on the attribution side's thread.
class AdjustModule final : public TrackingModule {
public:
    AdjustModule();
    /// A module over `plugin` (tests).
    explicit AdjustModule(std::unique_ptr<AdjustPlugin> plugin);

    void SetOnConversion(ConversionCallback onConversion) override;
    void OnInitialize() override;
    void SetPrivacyStatus(bool status) override;

private:
    std::unique_ptr<AdjustPlugin> plugin;
};

} // namespace Torvask
