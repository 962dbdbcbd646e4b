#pragma once
#include "Managers/Framework/GDPRPrivacyModule.h"
#include "Managers/Framework/ManagerModule.h"

namespace Torvask {

/// A notification back end; it is started only once consent is known.
class NotificationModule : public ManagerModule, public GDPRPrivacyModule {};

} // namespace Torvask
