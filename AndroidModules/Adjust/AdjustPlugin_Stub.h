#pragma once
#include "AndroidModules/Adjust/AdjustPlugin.h"

namespace Torvask {

/// The inert attribution plugin: every call does nothing.
class AdjustPlugin_Stub final : public AdjustPlugin {
public:
    void OnInitialize() override {}
    void SetOnConversion(std::function<void(const std::string&)>) override {}
    void SetPrivacyStatus(bool) override {}
};

} // namespace Torvask
