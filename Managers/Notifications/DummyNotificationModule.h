#pragma once
#include "Managers/Notifications/NotificationModule.h"

namespace Torvask {

/// The inert notification back end: every operation does nothing.
class DummyNotificationModule : public NotificationModule {
public:
    void OnInitialize() override {}
    void SetPrivacyStatus(bool) override {}
};

} // namespace Torvask
