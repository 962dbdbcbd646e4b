#pragma once
#include <functional>
#include <string>

namespace Torvask {

/// The platform side of the attribution module.
class AdjustPlugin {
public:
    virtual ~AdjustPlugin() = default;
    /// The module's start. Game thread.
    virtual void OnInitialize() = 0;
    /// Registers `onConversion` for attribution changes; it is called with the network's name on the
    /// attribution side's thread.
    virtual void SetOnConversion(std::function<void(const std::string&)> onConversion) = 0;
    /// Switches the attribution SDK on (consent) or off.
    virtual void SetPrivacyStatus(bool status) = 0;
};

} // namespace Torvask
